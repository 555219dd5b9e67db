#include "model/policy.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/checked_arithmetic.h"
#include "model/errors.h"
#include "model/step_table.h"

namespace unitfund {

namespace ck = checked;

// Each step works on copies and commits them only at its end, so a fault
// anywhere leaves the policy exactly as it was.

void Policy::reset(const AssumptionTexts& texts, const NumberSettings& settings,
                   const Basis& basis) {
    Assumptions fresh = getdata(texts, settings); // may throw: nothing changed yet
    MortalityRates rates = mortality_rates(basis.mortality);
    assumptions_ = std::move(fresh);
    basis_ = basis;
    rates_ = std::move(rates);
    state_.YEAR = 0;
    state_.PREMIUMS_PAID = 0;
    state_.UNIT_FUND = 0;
    state_.STERLING_FUND = 0;
    state_.FUND_INVESTED = 0;
    // A fresh policy starts at its first premium, whatever step was pending.
    available_ = StepSet::of(Step::PayPremium);
}

void Policy::require(Step step) const {
    if (!available_.contains(step))
        throw StepNotAvailable(std::string(step_caption(step)) + " is not the next step");
}

void Policy::advance(Step done, Step next) {
    available_ = available_.without(done).with(next);
}

Step Policy::step_after(Step done) const {
    const bool amc_at_start = basis_.amc_taken == AmcTaken::Start;
    switch (done) {
    case Step::Invest:
        return amc_at_start ? Step::PayAmc : Step::PayExpenses;
    case Step::PayExpenses:
        return Step::RollOneYear;
    case Step::RollOneYear:
        return amc_at_start ? Step::DeathBenefit : Step::PayAmc;
    case Step::PayAmc:
        return amc_at_start ? Step::PayExpenses : Step::DeathBenefit;
    default:
        return static_cast<Step>(step_index(done) + 1);
    }
}

namespace {

// The premium of the policy year: the basis's, or PREMIUMS.
double premium_in_year(const Basis& basis, const Assumptions& a, std::int32_t year) {
    return entry_or(basis.premiums, year, a.PREMIUMS);
}

// The death benefit's excess over a fund: what the insurer pays beyond the
// units. With the sum assured on top of the fund, the units meet their part
// and the insurer the whole sum; otherwise only what the fund lacks of the
// greater of the sum assured and the multiple of the fund (without a
// multiple, the sum assured less the fund, or 0 where the fund is larger).
struct AtRisk {
    double benefit;
    double multiple;
    double at_risk;
};
// The benefit is only shown, never paid from: worked out without a check
// of its own, so that it adds no fault to a walk that had none.
AtRisk at_risk_on(const Basis& basis, double sa, double fund, std::int32_t year) {
    if (basis.death_benefit == DeathBenefitForm::SumPlusFund)
        return {sa + fund, 1, sa};
    const std::optional<double> multiple = repeating_entry(basis.fund_multiple, year);
    if (!multiple) {
        const double excess = ck::sub(sa, fund);
        if (ck::less(excess, 0))
            return {fund, 1, 0};
        return {sa, 1, excess};
    }
    const double multiplied = ck::mul(*multiple, fund);
    const double benefit = ck::less(multiplied, sa) ? sa : multiplied;
    return {benefit, *multiple, ck::sub(benefit, fund)};
}

} // namespace

PremiumPaid Policy::payPremium() {
    require(Step::PayPremium);
    PolicyState s = state_;
    s.YEAR = s.YEAR + 1;
    s.ACTUAL_PREMIUM = premium_in_year(basis_, assumptions_, s.YEAR);
    s.PREMIUMS_PAID = ck::add(s.PREMIUMS_PAID, s.ACTUAL_PREMIUM);
    state_ = s;
    advance(Step::PayPremium, Step::AllocateUnits);
    return {.premium = s.ACTUAL_PREMIUM,
            .year = s.YEAR,
            .premiums_paid = s.PREMIUMS_PAID,
            .premium_from_basis = !basis_.premiums.empty()};
}

UnitsAllocated units_allocated(const Assumptions& a, const Basis& basis, std::int32_t year) {
    const auto [rate, from_basis] = allocation_rate(a, basis, year);
    const double premium = premium_in_year(basis, a, year);
    const double allocation = ck::mul(rate, premium);
    const double non_allocation = ck::sub(premium, allocation);
    return {.year = year,
            .rate = rate,
            .premium = premium,
            .allocation = allocation,
            .non_allocation = non_allocation,
            .rate_from_basis = from_basis};
}

UnitsAllocated Policy::allocateUnits() {
    require(Step::AllocateUnits);
    const UnitsAllocated allocated = units_allocated(assumptions_, basis_, state_.YEAR);
    state_.ACTUAL_ALLOCATION = allocated.allocation;
    advance(Step::AllocateUnits, Step::BuyUnits);
    return allocated;
}

UnitsBought Policy::buyUnits() {
    require(Step::BuyUnits);
    const double allocation = state_.ACTUAL_ALLOCATION;
    const double bid = ck::mul(ck::sub(1, assumptions_.BO_SPREAD), allocation);
    const double spread = ck::sub(allocation, bid);
    state_.BID_PRICE = bid;
    advance(Step::BuyUnits, Step::Invest);
    return {.bo_spread = assumptions_.BO_SPREAD,
            .allocation = allocation,
            .bid_value = bid,
            .spread = spread};
}

Invested Policy::invest() {
    require(Step::Invest);
    PolicyState s = state_;
    const double premium = s.ACTUAL_PREMIUM;
    s.UNIT_FUND = ck::add(s.UNIT_FUND, s.BID_PRICE);
    // The sterling fund keeps the bid/offer spread and the unallocated premium,
    // added and taken in this order.
    s.STERLING_FUND = ck::sub(
        ck::add(ck::sub(ck::add(s.STERLING_FUND, s.ACTUAL_ALLOCATION), s.BID_PRICE), premium),
        s.ACTUAL_ALLOCATION);
    s.FUND_INVESTED = s.UNIT_FUND;
    Invested shown{.bid_value = s.BID_PRICE,
                   .allocation = s.ACTUAL_ALLOCATION,
                   .premium = premium,
                   .unit_before = state_.UNIT_FUND,
                   .unit_after = s.UNIT_FUND,
                   .sterling_before = state_.STERLING_FUND,
                   .sterling_after = s.STERLING_FUND,
                   .unit_invested = s.UNIT_FUND};
    // The charges the basis takes from the fund now, each moved to the
    // sterling fund as it is taken: the fixed charge, then the cover charge
    // on the sum at risk that the fund left after it.
    if (const std::optional<double> charge = repeating_entry(basis_.fund_charges, s.YEAR)) {
        shown.fund_charge_given = true;
        shown.fund_charge = *charge;
        s.UNIT_FUND = ck::sub(s.UNIT_FUND, *charge);
        s.STERLING_FUND = ck::add(s.STERLING_FUND, *charge);
    }
    if (const std::optional<double> rate = repeating_entry(basis_.cover_charges, s.YEAR)) {
        shown.cover_charge_given = true;
        shown.cover_rate = *rate;
        shown.cover_sum_at_risk = at_risk_on(basis_, assumptions_.SA, s.UNIT_FUND, s.YEAR).at_risk;
        double charge = ck::mul(*rate, shown.cover_sum_at_risk);
        if (basis_.cover_charge_discounted) {
            shown.cover_discounted = true;
            shown.cover_discount = entry_or(basis_.unit_i, s.YEAR, assumptions_.UNIT_I);
            charge = ck::div(charge, ck::add(1, shown.cover_discount));
        }
        shown.cover_charge = charge;
        s.UNIT_FUND = ck::sub(s.UNIT_FUND, charge);
        s.STERLING_FUND = ck::add(s.STERLING_FUND, charge);
    }
    shown.unit_after = s.UNIT_FUND;
    shown.sterling_after = s.STERLING_FUND;
    state_ = s;
    advance(Step::Invest, step_after(Step::Invest));
    return shown;
}

ExpensesPaid Policy::payExpenses() {
    require(Step::PayExpenses);
    const Assumptions& a = assumptions_;
    const std::int32_t year = state_.YEAR;
    const std::optional<double> by_year = repeating_entry(basis_.expenses, year);
    double expenses = a.INITIAL_E;
    if (by_year) {
        expenses = *by_year;
    } else if (year != 1) {
        // The renewal expense grows by INCREASE_E a year after year 2. The
        // logarithm is taken even in year 2, where it is multiplied by zero.
        const double growth_log = ck::ln(ck::add(1, a.INCREASE_E));
        const double years_grown = static_cast<double>(year - 2);
        expenses = ck::mul(a.RENEWAL_E, ck::exp(ck::mul(growth_log, years_grown)));
    }
    double sterling = ck::sub(state_.STERLING_FUND, expenses);
    ExpensesPaid shown{.year = year,
                       .initial_e = a.INITIAL_E,
                       .renewal_e = a.RENEWAL_E,
                       .increase_e = a.INCREASE_E,
                       .expenses = expenses,
                       .sterling_before = state_.STERLING_FUND,
                       .sterling_after = sterling,
                       .from_basis = by_year.has_value()};
    if (const std::optional<double> rate = repeating_entry(basis_.commission, year)) {
        shown.commission_given = true;
        shown.commission_rate = *rate;
        shown.premium = state_.ACTUAL_PREMIUM;
        shown.commission = ck::mul(*rate, state_.ACTUAL_PREMIUM);
        sterling = ck::sub(sterling, shown.commission);
    }
    if (const std::optional<double> rate = repeating_entry(basis_.fund_expenses, year)) {
        shown.fund_expenses_given = true;
        shown.fund_expense_rate = *rate;
        shown.fund_invested = state_.FUND_INVESTED;
        shown.fund_expenses = ck::mul(*rate, state_.FUND_INVESTED);
        sterling = ck::sub(sterling, shown.fund_expenses);
    }
    shown.sterling_after = sterling;
    state_.STERLING_FUND = sterling;
    advance(Step::PayExpenses, step_after(Step::PayExpenses));
    return shown;
}

YearRolled Policy::rollOneYear() {
    require(Step::RollOneYear);
    const Assumptions& a = assumptions_;
    const double unit_i = entry_or(basis_.unit_i, state_.YEAR, a.UNIT_I);
    const double unit = ck::mul(ck::add(1, unit_i), state_.UNIT_FUND);
    double sterling = ck::mul(ck::add(1, a.STERLING_I), state_.STERLING_FUND);
    YearRolled shown{.unit_i = unit_i,
                     .sterling_i = a.STERLING_I,
                     .unit_before = state_.UNIT_FUND,
                     .unit_after = unit,
                     .sterling_before = state_.STERLING_FUND,
                     .sterling_after = sterling,
                     .unit_i_from_basis = !basis_.unit_i.empty()};
    if (basis_.earned_i) {
        shown.earned_given = true;
        shown.earned_i = *basis_.earned_i;
        shown.earned_interest = ck::mul(ck::sub(*basis_.earned_i, unit_i), state_.UNIT_FUND);
        sterling = ck::add(sterling, shown.earned_interest);
        shown.sterling_after = sterling;
    }
    state_.UNIT_FUND = unit;
    state_.STERLING_FUND = sterling;
    advance(Step::RollOneYear, step_after(Step::RollOneYear));
    return shown;
}

AmcPaid Policy::payAmc() {
    require(Step::PayAmc);
    const double rate = entry_or(basis_.amc, state_.YEAR, assumptions_.AMC);
    const double amc_cash = ck::mul(rate, state_.UNIT_FUND);
    const double unit = ck::sub(state_.UNIT_FUND, amc_cash);
    const double sterling = ck::add(state_.STERLING_FUND, amc_cash);
    const AmcPaid shown{.amc_rate = rate,
                        .amc_cash = amc_cash,
                        .unit_before = state_.UNIT_FUND,
                        .unit_after = unit,
                        .sterling_before = state_.STERLING_FUND,
                        .sterling_after = sterling,
                        .at_start = basis_.amc_taken == AmcTaken::Start};
    state_.UNIT_FUND = unit;
    state_.STERLING_FUND = sterling;
    advance(Step::PayAmc, step_after(Step::PayAmc));
    return shown;
}

namespace {

// The mortality table's row for the truncated age in a policy year (age +
// year - 1), or nothing when the table has none; `text` is the index in
// decimal, exact for any age and year. The sum is worked out as a sign and an
// unsigned magnitude: each operand's magnitude is at most 2^63, so their sum
// cannot wrap in 64 unsigned bits.
struct MortalityIndex {
    std::optional<std::size_t> row;
    std::string text;
};

MortalityIndex mortality_index(std::int64_t truncated_age, std::int32_t year) {
    const std::int64_t years_on = std::int64_t{year} - 1;
    const auto magnitude = [](std::int64_t x) {
        return x < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(x)
                     : static_cast<std::uint64_t>(x);
    };
    bool negative = false;
    std::uint64_t size = 0;
    if ((truncated_age < 0) == (years_on < 0)) {
        negative = truncated_age < 0;
        size = magnitude(truncated_age) + magnitude(years_on);
    } else {
        // Opposite signs: the sum lies between the two and fits as it stands.
        const std::int64_t sum = truncated_age + years_on;
        negative = sum < 0;
        size = magnitude(sum);
    }
    MortalityIndex index{.row = std::nullopt,
                         .text = negative ? '-' + std::to_string(size) : std::to_string(size)};
    if (!negative && size < mortality_table_size)
        index.row = static_cast<std::size_t>(size);
    return index;
}

} // namespace

DeathBenefitPaid Policy::deathBenefit() {
    require(Step::DeathBenefit);
    const Assumptions& a = assumptions_;
    const std::int32_t year = state_.YEAR;
    const AtRisk risk = at_risk_on(basis_, a.SA, state_.UNIT_FUND, year);
    const MortalityIndex index = mortality_index(ck::trunc(a.AGE), year);
    if (!index.row || !rates_.q[*index.row])
        throw MortalityError("No mortality rate for age " + index.text + "; the table covers " +
                             rates_.coverage());
    const std::size_t age = *index.row;
    const double q = *rates_.q[age];
    // Each death costs what the benefit exceeds the units by, and the
    // expense of paying it.
    const double paid_on_death =
        basis_.death_expense ? ck::add(risk.at_risk, *basis_.death_expense) : risk.at_risk;
    const double cost = ck::mul(paid_on_death, q);
    double sterling = ck::sub(state_.STERLING_FUND, cost);
    const bool term_complete = !(year < a.TERM);
    // Those who withdraw take the surrender value; the insurer keeps the
    // rest of their units' bid value.
    const double withdrawal_rate = withdrawal_rate_in_year(basis_, year, a.TERM);
    const bool in_force = basis_.withdrawals_of == WithdrawalsOf::InForce;
    if (in_force && withdrawal_rate != 0 && ck::less(1, ck::add(q, withdrawal_rate)))
        throw PolicyError(Fault::InvalidBasis,
                          "withdrawals, year " + std::to_string(year) +
                              ": the rate of death and the withdrawal rate of those in force "
                              "add up to more than 1");
    double value = 0;
    double kept = 0;
    if (withdrawal_rate != 0) {
        value = surrender_value(basis_.penalty, state_.UNIT_FUND, year);
        kept = ck::sub(state_.UNIT_FUND, value);
    }
    DeathBenefitPaid shown{.sum_assured = a.SA,
                           .unit_fund = state_.UNIT_FUND,
                           .sum_at_risk = risk.at_risk,
                           .age_index = static_cast<std::int64_t>(age),
                           .mortality_rate = q,
                           .death_benefit = cost,
                           .sterling_before = state_.STERLING_FUND,
                           .sterling_after = sterling,
                           .term_complete = term_complete,
                           .form = basis_.death_benefit,
                           .rate_from_basis = !basis_.mortality.is_design(),
                           .withdrawal_rate = withdrawal_rate,
                           .surrender_value = value,
                           .surrender_kept = kept,
                           .fund_multiple = risk.multiple,
                           .benefit = risk.benefit,
                           .death_expense = basis_.death_expense.value_or(0),
                           .surrender_expense =
                               withdrawal_rate != 0 ? basis_.surrender_expense.value_or(0) : 0,
                           .withdrawals_of_in_force = in_force,
                           .death_expense_given = basis_.death_expense.has_value()};
    // At maturity the survivors' units are made up to the guarantee.
    if (term_complete && basis_.maturity_guarantee) {
        shown.maturity_guarantee_given = true;
        shown.maturity_guarantee = *basis_.maturity_guarantee;
        const double shortfall = ck::sub(*basis_.maturity_guarantee, state_.UNIT_FUND);
        shown.maturity_shortfall = ck::less(shortfall, 0) ? 0 : shortfall;
        shown.survivors = ck::sub(1, q);
        shown.maturity_cost = ck::mul(shown.survivors, shown.maturity_shortfall);
        sterling = ck::sub(sterling, shown.maturity_cost);
        shown.sterling_after = sterling;
    }
    state_.STERLING_FUND = sterling;
    available_ = available_.without(Step::DeathBenefit);
    if (!term_complete)
        available_ = available_.with(Step::PayPremium);
    return shown;
}

StepResult Policy::run(Step step) {
    if (step_index(step) >= step_count)
        throw StepNotAvailable("no such step");
    return step_info(step).run(*this);
}

} // namespace unitfund
