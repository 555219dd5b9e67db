#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unitfund {

// The one reading of UTF-8 in the program: shortest forms only, no
// surrogates, nothing past U+10FFFF.

// The code points of a UTF-8 text; nothing when it is not valid UTF-8.
//   "a£" -> {U+0061, U+00A3}   "" -> {}   "\xff" -> nothing   "\xc0\x80" -> nothing
std::optional<std::vector<char32_t>> code_points(std::string_view utf8_text);

// How many characters a text shows: its code points, each byte that is not
// valid UTF-8 counting as one character of its own.
//   "£1,000" -> 6   "" -> 0   "\xff" -> 1   "\xe2\x82" (cut short) -> 2
std::size_t code_point_count(std::string_view utf8_text);

// The text with each byte that does not begin a valid UTF-8 character
// replaced by U+FFFD, as a browser shows it; valid text stands as it is.
//   "a£" -> "a£"   "a\xffb" -> "a\uFFFDb"   "\xe2\x82" (cut short) -> "\uFFFD\uFFFD"
//   "\xed\xa0\x80" (a surrogate) -> three U+FFFD
std::string utf8_repaired(std::string_view text);

// A UTF-16 text (the Windows locale service's) written as UTF-8; nothing when
// it holds a surrogate without its partner.
//   u"£" -> "\xc2\xa3"   u"\xd83d\xdcb7" -> "\U0001f4b7"   u"" -> ""
//   u"\xd800" -> nothing   u"\xdcb7\xd83d" -> nothing
std::optional<std::string> utf8_from_utf16(std::u16string_view utf16_text);

} // namespace unitfund
