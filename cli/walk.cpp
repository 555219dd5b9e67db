#include "cli/walk.h"

#include "model/errors.h"
#include "model/policy.h"

namespace unitfund {

namespace {

// One policy year from Pay Premium to Death benefit. Each amount is taken
// from the step that showed it; the year-end columns from the state after it.
YearRow run_year(Policy& policy) {
    YearRow row;
    const PremiumPaid paid = policy.payPremium();
    row.year = paid.year;
    row.premium = paid.premium;

    const UnitsAllocated allocated = policy.allocateUnits();
    row.allocation = allocated.allocation;
    row.non_allocation = allocated.non_allocation;

    const UnitsBought bought = policy.buyUnits();
    row.bid_value = bought.bid_value;
    row.spread = bought.spread;

    const Invested invested = policy.invest();
    row.unit_after_invest = invested.unit_after;
    row.sterling_after_invest = invested.sterling_after;

    row.expenses = policy.payExpenses().expenses;

    const YearRolled rolled = policy.rollOneYear();
    row.unit_after_roll = rolled.unit_after;
    row.sterling_after_roll = rolled.sterling_after;
    row.sterling_i = rolled.sterling_i;

    row.amc = policy.payAmc().amc_cash;
    const DeathBenefitPaid death = policy.deathBenefit();
    row.death_benefit = death.death_benefit;
    row.mortality_rate = death.mortality_rate;

    const PolicyState& end = policy.state();
    row.unit_fund = end.UNIT_FUND;
    row.sterling_fund = end.STERLING_FUND;
    row.premiums_paid = end.PREMIUMS_PAID;
    return row;
}

} // namespace

PolicyWalk walk_policy(const AssumptionTexts& texts, const NumberSettings& settings) {
    PolicyWalk walk;
    Policy policy;
    try {
        policy.reset(texts, settings);
        // After Reset and after every death benefit the one step left, if
        // any, is Pay Premium. The walk is short: the mortality table ends at
        // age 100, so no policy runs more than 101 years.
        while (policy.available().contains(Step::PayPremium))
            walk.rows.push_back(run_year(policy));
    } catch (const PolicyError& error) {
        walk.failure = error.message();
    }
    return walk;
}

} // namespace unitfund
