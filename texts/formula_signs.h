#pragma once

#include <string_view>

namespace unitfund {

// The signs of the written formulas, blanks around them: a true minus and
// times, as in print.
inline constexpr std::string_view minus_sign = " \u2212 ";
inline constexpr std::string_view times_sign = " \u00d7 ";

} // namespace unitfund
