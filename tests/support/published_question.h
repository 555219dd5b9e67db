#pragma once

namespace unitfund::testing_support {

// A published exam question, as a student types it into a policy file: a
// 3-year single-premium equity-linked contract at age 60; premium 5,350 of
// which 5,000 is invested (no spread); management charge 2.5 % of the fund
// at the start of every year; fund returns -14 %, -5 %, +4 %; death and
// maturity benefits both guaranteed at 5,000; expenses 2 % of the fund in
// year 1, then 30 plus 1 % of the fund; q = 0.05, 0.06, 0.07 at ages 60 to
// 62; non-unit interest 5 %.
inline constexpr const char* published_question =
    R"(# A 3-year single-premium equity-linked contract
[assumptions]
bo-spread = "0"
sterling-i = "0.05"
term = "3"
sa = "5000"
age = "60"
[basis]
premiums = ["5350", "0"]
allocations = ["0.934579439252336448598130841121495327102803738317757"]
amc = ["0.025"]
amc-taken = "start"
unit-i = ["-0.14", "-0.05", "0.04"]
expenses = ["0", "30"]
fund-expenses = ["0.02", "0.01"]
maturity-guarantee = "5000"
[mortality]
60 = "0.05"
61 = "0.06"
62 = "0.07"
)";

} // namespace unitfund::testing_support
