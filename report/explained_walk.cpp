/*
 * Records the walk step by step: each step's explanations, the figures of the year under way, the
 * completed years, and one event line per step. add is called after each completed step, in walk
 * order. A year begins with Pay Premium and is copied into the completed years at its Death
 * Benefit. take_back undoes adds last first, using what each add returned, and explain_years
 * drives a recorder over a whole walk.
 */
#include "report/explained_walk.h"

#include <algorithm>
#include <variant>

#include "model/walk.h"
#include "report/walk.h"
#include "texts/amount_text.h"
#include "texts/answer.h"

namespace unitfund {

namespace {

// The first explanation of the given amount, or an empty text when the step gave none, which
// leaves that figure without a tooltip.
std::string explanation_of(const Explanations& explanations, Amount amount) {
    const auto found = std::find_if(explanations.begin(), explanations.end(),
                                    [&](const Explanation& e) { return e.amount == amount; });
    return found == explanations.end() ? std::string() : found->text;
}

} // namespace

WalkRecorder::Change WalkRecorder::add(Step step, const StepResult& result,
                                       const PolicyState& after, const NumberSettings& settings) {
    Change change;
    change.step = step;
    change.step_before = current_step_;
    change.row_before = current_.row;
    // Between years the year under way is the last completed one (or a
    // fresh one before the first): a new year need not keep it.
    bool kept_elsewhere = step == Step::PayPremium ? !current_step_ : true;
    if (step != Step::PayPremium) {
        // Otherwise the explanations the step writes are empty until it does.
        for (std::size_t c = 0; c < amount_columns.size(); ++c)
            if (amount_columns[c].step == step && !current_.explanations[c + 1].empty())
                kept_elsewhere = false;
        // Death Benefit also writes the two grounds, so if either of them is already set, the step
        // is running again.
        if (step == Step::DeathBenefit && (!current_.sum_at_risk_explanation.empty() ||
                                           !current_.mortality_rate_explanation.empty()))
            kept_elsewhere = false;
    }
    if (!kept_elsewhere)
        change.year_before = std::make_unique<ExplainedYear>(current_);
    Explanations explanations = explain(result, settings);
    // Noted once the step has run, so that Pay Premium's line carries the
    // year its premium begins.
    event_lines_.push_back(event_line(after.YEAR, step, explanations));
    // The reset comes after the event line and before record_step, so the new year's row is built
    // from an empty one.
    if (step == Step::PayPremium)
        current_ = ExplainedYear{};
    steps_[step_index(step)] = std::move(explanations);
    record_step(current_.row, result, after);
    if (step == Step::PayPremium)
        current_.explanations[0] = explanation_of(steps_[step_index(step)], Amount::Year);
    for (std::size_t c = 0; c < amount_columns.size(); ++c)
        if (amount_columns[c].step == step)
            current_.explanations[c + 1] =
                explanation_of(steps_[step_index(step)], amount_columns[c].amount);
    // The two figures the cost of the death benefit rests on.
    if (const auto* death = std::get_if<DeathBenefitPaid>(&result)) {
        current_.sum_at_risk_explanation = explain_sum_at_risk(*death, settings);
        current_.mortality_rate_explanation = explain_mortality_rate(*death, settings);
    }
    current_step_ = step;
    // A year completes with its death benefit.
    if (step == Step::DeathBenefit) {
        // A copy: current_ still holds the same year, which take_back counts on when a following
        // Pay Premium is undone.
        years_.push_back(current_);
        current_step_.reset();
    }
    return change;
}

void WalkRecorder::take_back(Change change) {
    event_lines_.pop_back();
    if (change.step == Step::DeathBenefit)
        years_.pop_back();
    if (change.year_before) {
        current_ = std::move(*change.year_before);
    } else if (change.step == Step::PayPremium) {
        // A Pay Premium with nothing kept ran between years, so the year before it was the last
        // completed one, or a fresh year before the first.
        current_ = years_.empty() ? ExplainedYear{} : years_.back();
    } else {
        // The step wrote into explanations that were empty, so clearing them and restoring the row
        // gives the year back.
        current_.row = change.row_before;
        for (std::size_t c = 0; c < amount_columns.size(); ++c)
            if (amount_columns[c].step == change.step)
                current_.explanations[c + 1].clear();
        if (change.step == Step::DeathBenefit) {
            current_.sum_at_risk_explanation.clear();
            current_.mortality_rate_explanation.clear();
        }
    }
    // steps_ needs nothing: a step's explanations there are read only by the
    // add that writes them.
    current_step_ = change.step_before;
}

TextTable years_table(const WalkRecorder& recorder, const NumberSettings& settings,
                      FigureStyle style) {
    TextTable table;
    table.header.emplace_back(year_column.title);
    for (const AmountColumn& column : amount_columns)
        table.header.emplace_back(column.title);
    // Only the columns whose steps have run hold a figure.
    const auto row_of = [&](const ExplainedYear& year, std::optional<Step> last) {
        std::vector<TableCell> cells{{integer_text(year.row.year), year.explanations[0]}};
        for (std::size_t c = 0; c < amount_columns.size(); ++c) {
            const AmountColumn& column = amount_columns[c];
            if (last && step_index(column.step) > step_index(*last))
                cells.push_back({});
            else
                cells.push_back(
                    {styled_amount_text(column.amount, year.row.*column.value, settings, style),
                     year.explanations[c + 1]});
        }
        return cells;
    };
    for (const ExplainedYear& year : recorder.years())
        table.rows.push_back(row_of(year, std::nullopt));
    if (recorder.current_step())
        table.rows.push_back(row_of(recorder.current(), recorder.current_step()));
    return table;
}

ExplainedWalk explain_years(const AssumptionTexts& texts, const NumberSettings& settings,
                            const Basis& basis) {
    WalkRecorder recorder;
    const std::optional<WalkFailure> failure = walk_policy_steps(
        texts, settings,
        [&](Step step, const StepResult& result, const Policy& policy) {
            recorder.add(step, result, policy.state(), settings);
        },
        basis);
    // The recorder is local and done with, so its lists are moved out; of the failure, only its
    // message is kept.
    ExplainedWalk explained{std::move(recorder.years()), std::move(recorder.event_lines()), {}};
    if (failure)
        explained.failure = failure->message;
    return explained;
}

} // namespace unitfund
