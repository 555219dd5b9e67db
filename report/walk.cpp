/*
 * Builds one YearRow per policy year from the steps' results. walk_policy runs walk_policy_steps
 * with a callback that passes each step to record_step, keeps a copy of the row once the death
 * benefit step completes, and then tells also_on_step. One row is shared across the callbacks, and
 * Pay Premium clears it, so each year's figures start fresh.
 */
#include "report/walk.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "model/walk.h"
#include "texts/step_texts.h"

namespace unitfund {

void record_step(YearRow& row, const StepResult& result, const PolicyState& after) {
    const Step step = step_of(result);
    if (step == Step::PayPremium) {
        // Clearing the row drops last year's figures, so a column whose step does not run this
        // year reads 0, not a stale value.
        row = YearRow{};
        row.year = after.YEAR;
    }
    const std::vector<std::pair<Amount, double>> shown = shown_amounts(result, after);
    // Several columns show the same Amount (the unit fund after Invest, after Roll one year and
    // after Pay AMC), so matching on the step decides which column takes it. A column whose amount
    // the step did not show keeps its value.
    for (const AmountColumn& column : amount_columns) {
        if (column.step != step)
            continue;
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [&](const auto& s) { return s.first == column.amount; });
        if (found != shown.end())
            row.*column.value = found->second;
    }
    // The rates the profit test reads besides, and what the cost of the
    // death benefit rests on.
    if (const auto* invested = std::get_if<Invested>(&result)) {
        row.fund_charge = invested->fund_charge;
        row.cover_charge = invested->cover_charge;
    }
    if (const auto* expenses = std::get_if<ExpensesPaid>(&result)) {
        row.commission = expenses->commission;
        row.fund_expenses = expenses->fund_expenses;
    }
    if (const auto* rolled = std::get_if<YearRolled>(&result)) {
        row.sterling_i = rolled->sterling_i;
        row.earned_interest = rolled->earned_interest;
    }
    if (const auto* amc = std::get_if<AmcPaid>(&result))
        row.amc_at_start = amc->at_start;
    if (const auto* death = std::get_if<DeathBenefitPaid>(&result)) {
        // The fund at the year's end, whichever step changed it last: Pay
        // AMC, or Roll one year where the charge is taken at the start.
        row.unit_fund = death->unit_fund;
        row.mortality_rate = death->mortality_rate;
        row.sum_at_risk = death->sum_at_risk;
        row.withdrawal_rate = death->withdrawal_rate;
        row.surrender_kept = death->surrender_kept;
        row.maturity_cost = death->maturity_cost;
        row.surrender_expense = death->surrender_expense;
        row.withdrawals_of_in_force = death->withdrawals_of_in_force;
    }
}

PolicyWalk walk_policy(const AssumptionTexts& texts, const NumberSettings& settings,
                       const StepVisitor& also_on_step, const Basis& basis) {
    PolicyWalk walk;
    // Captured by reference: the callback fills this row step by step across calls.
    YearRow row;
    const std::optional<WalkFailure> failure = walk_policy_steps(
        texts, settings,
        [&](Step step, const StepResult& result, const Policy& policy) {
            record_step(row, result, policy.state());
            // A year completes with its death benefit.
            if (step == Step::DeathBenefit)
                walk.rows.push_back(row);
            if (also_on_step)
                also_on_step(step, result, policy);
        },
        basis);
    if (failure)
        walk.failure = failure->message;
    return walk;
}

} // namespace unitfund
