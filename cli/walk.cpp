/*
 * Turns the model's step-by-step walk of a policy into one YearRow per completed year. walk_policy
 * gives walk_policy_steps a callback that passes each step's result to record, which fills the
 * single row being built. A PremiumPaid result starts that row afresh, and the DeathBenefit step
 * appends it to the walk. A year cut short by a failure never reaches that append, so only
 * completed years are returned, with the failure's message copied beside them.
 */
#include "cli/walk.h"

#include <type_traits>
#include <variant>

#include "model/walk.h"

namespace unitfund {

namespace {

// Adds what one step showed to the year's row. Each amount is taken from
// the step that showed it; the year-end columns from the state after it.
void record(YearRow& row, const StepResult& result, const PolicyState& after) {
    std::visit(
        [&](const auto& shown) {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, PremiumPaid>) {
                // A premium opens each year, so the whole row is cleared here; any field no step
                // of this year sets reads zero rather than last year's value.
                row = YearRow{};
                row.year = shown.year;
                row.premium = shown.premium;
            } else if constexpr (std::is_same_v<Shown, UnitsAllocated>) {
                row.allocation = shown.allocation;
                row.non_allocation = shown.non_allocation;
            } else if constexpr (std::is_same_v<Shown, UnitsBought>) {
                row.bid_value = shown.bid_value;
                row.spread = shown.spread;
            } else if constexpr (std::is_same_v<Shown, Invested>) {
                row.unit_after_invest = shown.unit_after;
                row.sterling_after_invest = shown.sterling_after;
            } else if constexpr (std::is_same_v<Shown, ExpensesPaid>) {
                row.expenses = shown.expenses;
            } else if constexpr (std::is_same_v<Shown, YearRolled>) {
                row.unit_after_roll = shown.unit_after;
                row.sterling_after_roll = shown.sterling_after;
                row.sterling_i = shown.sterling_i;
            } else if constexpr (std::is_same_v<Shown, AmcPaid>) {
                row.amc = shown.amc_cash;
            } else if constexpr (std::is_same_v<Shown, DeathBenefitPaid>) {
                row.death_benefit = shown.death_benefit;
                row.mortality_rate = shown.mortality_rate;
                // These three columns come from the policy state after the step, not from the
                // step's result, because the death benefit closes the year.
                row.unit_fund = after.UNIT_FUND;
                row.sterling_fund = after.STERLING_FUND;
                row.premiums_paid = after.PREMIUMS_PAID;
            }
        },
        result);
}

} // namespace

PolicyWalk walk_policy(const AssumptionTexts& texts, const NumberSettings& settings,
                       const StepVisitor& also_on_step) {
    PolicyWalk walk;
    // One row is reused for every year; the callback captures it by reference so successive steps
    // build it up.
    YearRow row;
    const std::optional<WalkFailure> failure = walk_policy_steps(
        texts, settings, [&](Step step, const StepResult& result, const Policy& policy) {
            record(row, result, policy.state());
            // A year completes with its death benefit.
            if (step == Step::DeathBenefit)
                walk.rows.push_back(row);
            // The caller's own visitor, if given, sees each step after the row is updated and, at
            // a year's end, after the row is stored.
            if (also_on_step)
                also_on_step(step, result, policy);
        });
    // Only the message is kept; rows already pushed remain, so a failure still returns the years
    // completed before it.
    if (failure)
        walk.failure = failure->message;
    return walk;
}

} // namespace unitfund
