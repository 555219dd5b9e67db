#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"
#include "model/policy.h"
#include "model/steps.h"
#include "report/table_text.h"
#include "report/walk_columns.h"
#include "texts/explanation.h"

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

// Notes each step of a walk as it runs: the completed years with each
// figure's explanation, the year under way so far, and the event log.
class WalkRecorder {
public:
    // What one add changed, for take_back, costing what the step wrote and
    // not the walk: the year under way's figures as they were. Its
    // explanations are kept only where they cannot be had again: a step
    // writes into a year whose explanations of that step are empty, and a
    // new year follows the last completed one (or none), so the whole year
    // is kept only when a step runs again within a year.
    struct Change {
        Step step{};
        std::optional<Step> step_before;
        YearRow row_before;
        std::unique_ptr<ExplainedYear> year_before;
    };

    // After each step that completed, with what it returned and the state it
    // left; its explanations in the settings given. Returns what it changed.
    Change add(Step step, const StepResult& result, const PolicyState& after,
               const NumberSettings& settings);
    // The last add that is not yet taken back, taken back: changes go back
    // last first, and the recorder is then as it was before that add.
    void take_back(Change change);

    const std::vector<ExplainedYear>& years() const { return years_; }
    std::vector<ExplainedYear>& years() { return years_; }
    std::vector<std::string>& event_lines() { return event_lines_; }
    // The year under way and its last step so far; none between years.
    const ExplainedYear& current() const { return current_; }
    std::optional<Step> current_step() const { return current_step_; }

private:
    std::vector<ExplainedYear> years_;
    std::vector<std::string> event_lines_;
    ExplainedYear current_;
    std::optional<Step> current_step_;
    std::array<Explanations, all_steps.size()> steps_; // this year's, by step
};

// The years so far as the window shows them: a row per completed year and
// the year under way in a last row, its figures so far (the later ones
// empty), each cell in its column's text form (or, to the penny, in the
// locale's currency with pence) with its explanation as its tooltip. The
// header is the table tool's.
TextTable years_table(const WalkRecorder& recorder, const NumberSettings& settings,
                      FigureStyle style = FigureStyle::Design);

// walk_policy and explain_walk in one walk: the rows, each figure's
// explanation, and the event log, which keeps the failing year's steps.
ExplainedWalk explain_years(const AssumptionTexts& texts, const NumberSettings& settings,
                            const Basis& basis = {});

} // namespace unitfund
