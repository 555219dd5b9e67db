#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/walk.h"
#include "report/walk_columns.h"

namespace unitfund {

struct PolicyWalk {
    std::vector<YearRow> rows;          // every year that ran to its death benefit
    std::optional<std::string> failure; // the model's message, if a step failed
};

// Adds what one step showed to the year's row: each column that the step
// fills (amount_columns) takes the value the step showed of the column's
// amount; Pay Premium begins a new row.
void record_step(YearRow& row, const StepResult& result, const PolicyState& after);

// Presses Reset with the texts and the basis, then runs the eight steps in cycle order, year
// after year, until no step is available, as the window's user would. A year
// completes with its death benefit; when Reset or a step fails, the walk stops
// there, keeping the years already completed and dropping the partial one.
// `also_on_step`, when given, hears of every step that completed as well,
// after its amounts went into the row: a caller that notes more than the
// rows (the report, each figure's explanation) walks the policy only once.
PolicyWalk walk_policy(const AssumptionTexts& texts, const NumberSettings& settings,
                       const StepVisitor& also_on_step = {}, const Basis& basis = {});

} // namespace unitfund
