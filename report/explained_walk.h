#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "report/year_row.h"
#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/steps.h"

namespace unitfund {

struct ExplainedYear {
    YearRow row;
    // For the year and then each amount column, the sentence that the window's
    // tooltip and --explain give for that figure.
    std::array<std::string, walk_column_count> explanations;
    // What the death benefit's cost rests on, for the report's columns
    // beside it (explanation.h): the sum at risk and the mortality rate.
    std::string sum_at_risk_explanation;
    std::string mortality_rate_explanation;
};

struct ExplainedWalk {
    std::vector<ExplainedYear> years;     // the years walk_policy completes
    std::vector<std::string> event_lines; // explain_walk's lines, one per step that ran
    std::optional<std::string> failure;   // the model's message, if a step failed
};

// walk_policy and explain_walk in one walk: the rows, each figure's
// explanation, and the event log, which keeps the failing year's steps.
ExplainedWalk explain_years(const AssumptionTexts& texts, const NumberSettings& settings);

} // namespace unitfund
