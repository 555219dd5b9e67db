#pragma once

#include <array>
#include <string_view>

namespace unitfund {

// How each currency pattern number lays out an amount: 'C' stands for the
// currency symbol, 'S' for the amount's digits, and every other character is
// written as it stands. Currency text writes amounts by these layouts, and
// reading the locale picks the number whose layout looks like the locale's.
inline constexpr std::array<std::string_view, 4> positive_currency_layouts{"CS", "SC", "C S",
                                                                           "S C"};

inline constexpr std::array<std::string_view, 16> negative_currency_layouts{
    "(CS)", "-CS",  "C-S",  "CS-",  "(SC)", "-SC",  "S-C",   "SC-",
    "-S C", "-C S", "S C-", "C S-", "C -S", "S- C", "(C S)", "(S C)"};

} // namespace unitfund
