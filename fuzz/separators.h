#pragma once

#include <cstdint>
#include <string_view>

namespace unitfund::fuzzing {

// Decimal separators a locale can plausibly give. A separator that is itself
// part of a number (a digit, a sign, a letter of "E", "Inf" or "Nan", or a
// blank that trimming removes) would make a text mean two things, so the
// targets draw decimal separators from the punctuation only; thousands
// separators may be any ASCII character, since any of them merely rejects.
inline constexpr std::string_view decimal_separators = ".,'/:;_~!#$%&*<=>?@^`|\\\"()[]{}";

inline char decimal_separator_from(std::uint8_t byte) {
    return decimal_separators[byte % decimal_separators.size()];
}

inline char thousands_separator_from(std::uint8_t byte) {
    return static_cast<char>(byte & 0x7f);
}

} // namespace unitfund::fuzzing
