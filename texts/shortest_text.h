#pragma once

#include <string>

namespace unitfund {

// The shortest decimal text that reads back to the same binary64, with "."
// as decimal point, whatever the locale: for scripts and spreadsheets.
//   475 -> "475"   508.25000000000006 -> "508.25000000000006"   1e300 -> "1e+300"
//   +inf -> "inf"   -inf -> "-inf"   nan -> "nan" (whatever the NaN's sign)
std::string shortest_text(double value);

} // namespace unitfund
