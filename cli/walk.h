#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/year_row.h"
#include "model/assumptions.h"
#include "model/number_settings.h"

namespace unitfund {

struct PolicyWalk {
    std::vector<YearRow> rows;          // every year that ran to its death benefit
    std::optional<std::string> failure; // the model's message, if a step failed
};

// Presses Reset with the texts, then runs the eight steps in cycle order, year
// after year, until no step is available, as the window's user would. A year
// completes with its death benefit; when Reset or a step fails, the walk stops
// there, keeping the years already completed and dropping the partial one.
PolicyWalk walk_policy(const AssumptionTexts& texts, const NumberSettings& settings);

} // namespace unitfund
