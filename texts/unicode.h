#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace unitfund {

// The code points of a UTF-8 text; nothing when it is not valid UTF-8 (a
// sequence cut short or over-long, a stray continuation byte, a surrogate, a
// value past U+10FFFF).
//   "a\u00a3" -> {U+0061, U+00A3}   "" -> {}   "\xff" -> nothing
//   "\xc2" -> nothing   "\xe0\x80\xae" (an over-long ".") -> nothing
std::optional<std::u32string> utf8_code_points(std::string_view text);

// A UTF-16 text written as UTF-8; nothing when it holds a surrogate without
// its partner.
//   u"\u00a3" -> "\xc2\xa3"   u"\xd83d\xdcb7" -> "\U0001f4b7"   u"" -> ""
//   u"\xd800" -> nothing   u"\xdcb7\xd83d" -> nothing
std::optional<std::string> utf8_from_utf16(std::u16string_view text);

} // namespace unitfund
