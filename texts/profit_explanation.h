#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/number_settings.h"
#include "model/profit_test.h"

namespace unitfund {

// How every figure of a profit test came about, in words and with its own
// numbers, as the walk's explanations tell each amount: one line per year,
// "Year 2: In force = in force 1 × (1 − mortality rate 0.01 in year 1) =
// 0.99; Cash flow = ...; Signature = in force 0.99 × profit after reserves
// 10.8300120775 = 10.721711956725; ...", each figure's explanation opening
// with its name and joined by "; ", then one line per summary figure:
// "NPV = ...", "EPV of premiums = ...", "Margin = ...", "IRR = ...",
// "Payback year = ...", a missing one saying why it is missing.
//
// `test` is profit_test(years, basis): every operand and result is read
// from the three, none is computed here. All numbers are in the window's
// general number text.
std::vector<std::string> explain_profit_test(std::span<const ProfitYear> years,
                                             const ProfitBasis& basis, const ProfitTest& test,
                                             const NumberSettings& settings);

} // namespace unitfund
