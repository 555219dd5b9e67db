#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace unitfund {

// Texts in a character set that iconv names ("ISO-8859-1", "CP1252",
// "ANSI_X3.4-1968", "UTF-8", ...), as the C library's locales give them,
// converted to UTF-8. A UTF-8 set is read by utf8.h, as everywhere else.

// All of it or nothing: nothing when iconv knows no such set (or none is
// named) or the text is not valid in it.
//   ("\xa3", "ISO-8859-1") -> "£"   ("\xa3", "ANSI_X3.4-1968") -> nothing
//   ("\xe2\x82", "UTF-8") -> nothing   ("x", "") -> nothing   ("", "NO-SUCH-SET") -> ""
std::optional<std::string> utf8_from_charset(std::string_view text, const std::string& charset);

// Every character that can be read, each byte that begins none as U+FFFD;
// with a set iconv does not know (or none named), ASCII alone is read.
//   ("\xa35", "ISO-8859-1") -> "£5"   ("\x80", "CP1252") -> "€"
//   ("a\xa3", "ANSI_X3.4-1968") -> "a\uFFFD"   ("a\xffb", "UTF-8") -> "a\uFFFDb"
//   ("\xa4", "EUC-JP") (cut short) -> "\uFFFD"   ("\xa3", "NO-SUCH-SET") -> "\uFFFD"
std::string utf8_from_charset_replacing(std::string_view text, const std::string& charset);

// A text of ours (UTF-8) in the named set, for a terminal that uses it: each
// character the set cannot hold as "?". A UTF-8 set, ASCII (which the C
// locale names, and where UTF-8 is what readers take) and a set iconv does not
// know keep the text as it is.
//   ("£5", "ISO-8859-1") -> "\xa35"   ("€5", "ISO-8859-1") -> "?5"   ("£5", "UTF-8") -> "£5"
//   ("£5", "ANSI_X3.4-1968") -> "£5"
std::string charset_from_utf8(std::string_view utf8, const std::string& charset);

} // namespace unitfund
