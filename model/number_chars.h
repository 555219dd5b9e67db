#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

namespace unitfund {

// The conversions between doubles and their texts that <charconv> gives, in
// the one place where the C++ library may lack them: std::from_chars and
// std::to_chars for double, and the bits of a double. A native build uses
// the standard library (number_chars_std.cpp); the WebAssembly build, whose
// library lacks the double overloads, has fast_float and {fmt} give exactly
// the same results (number_chars_libraries.cpp). Each function returns what
// its std:: namesake returns for the same arguments, ptr, ec and value alike.

// std::from_chars(first, last, value), chars_format::general: on a range
// error (a finite text beyond the largest double, or a text with a non-zero
// digit that rounds to zero) `value` is left as it was.
std::from_chars_result double_from_chars(const char* first, const char* last, double& value);

// std::to_chars(first, last, value): the shortest text that reads back to
// the same double, fixed or scientific, whichever is shorter (fixed on a tie).
std::to_chars_result double_to_chars(char* first, char* last, double value);

// std::to_chars(first, last, value, chars_format::scientific, precision).
std::to_chars_result double_to_scientific_chars(char* first, char* last, double value,
                                                int precision);

// std::to_chars(first, last, value, chars_format::fixed, precision).
std::to_chars_result double_to_fixed_chars(char* first, char* last, double value, int precision);

// std::bit_cast between a double and its 64 bits.
inline std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double double_of_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace unitfund
