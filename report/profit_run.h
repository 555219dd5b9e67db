#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"
#include "model/profit_test.h"
#include "report/walk_columns.h"

namespace unitfund {

// The profit test of a whole walk, with what it was worked out from.
struct ProfitRun {
    std::vector<ProfitYear> years; // the walk's completed years, as the test read them
    ProfitBasis basis{};
    std::optional<ProfitTest> test;     // none when anything failed
    std::optional<std::string> failure; // the model's message, if anything failed
};

// Walks the policy as walk_policy does, then reads the risk discount text by
// the decimal conversion, then runs the profit test on the walk's years; the
// first failure in that order ends it with its message and no test. So a bad
// assumption text is reported before a bad risk discount text, and a walk
// that stops before its term has no profit test.
ProfitRun run_profit_test(const AssumptionTexts& texts, std::string_view risk_discount_text,
                          bool zeroise, const NumberSettings& settings, const Basis& basis = {});

// The same for the rows of a walk that ran its term, so that a caller that
// has walked already need not walk again.
ProfitRun profit_test_of_walk(std::span<const YearRow> rows, std::string_view risk_discount_text,
                              bool zeroise, const NumberSettings& settings);

// What the profit test reads of each year of the walk.
std::vector<ProfitYear> profit_years(std::span<const YearRow> rows);

} // namespace unitfund
