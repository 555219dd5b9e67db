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

PremiumPaid Policy::payPremium() {
    require(Step::PayPremium);
    PolicyState s = state_;
    s.YEAR = s.YEAR + 1;
    s.ACTUAL_PREMIUM = assumptions_.PREMIUMS;
    s.PREMIUMS_PAID = ck::add(s.PREMIUMS_PAID, s.ACTUAL_PREMIUM);
    state_ = s;
    advance(Step::PayPremium, Step::AllocateUnits);
    return {.premium = assumptions_.PREMIUMS, .year = s.YEAR, .premiums_paid = s.PREMIUMS_PAID};
}

UnitsAllocated units_allocated(const Assumptions& a, const Basis& basis, std::int32_t year) {
    const auto [rate, from_basis] = allocation_rate(a, basis, year);
    const double allocation = ck::mul(rate, a.PREMIUMS);
    const double non_allocation = ck::sub(a.PREMIUMS, allocation);
    return {.year = year,
            .rate = rate,
            .premium = a.PREMIUMS,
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
    const double premium = assumptions_.PREMIUMS;
    s.UNIT_FUND = ck::add(s.UNIT_FUND, s.BID_PRICE);
    // The sterling fund keeps the bid/offer spread and the unallocated premium,
    // added and taken in this order.
    s.STERLING_FUND = ck::sub(
        ck::add(ck::sub(ck::add(s.STERLING_FUND, s.ACTUAL_ALLOCATION), s.BID_PRICE), premium),
        s.ACTUAL_ALLOCATION);
    const Invested shown{.bid_value = s.BID_PRICE,
                         .allocation = s.ACTUAL_ALLOCATION,
                         .premium = premium,
                         .unit_before = state_.UNIT_FUND,
                         .unit_after = s.UNIT_FUND,
                         .sterling_before = state_.STERLING_FUND,
                         .sterling_after = s.STERLING_FUND};
    state_ = s;
    advance(Step::Invest, Step::PayExpenses);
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
    const double sterling = ck::sub(state_.STERLING_FUND, expenses);
    const ExpensesPaid shown{.year = year,
                             .initial_e = a.INITIAL_E,
                             .renewal_e = a.RENEWAL_E,
                             .increase_e = a.INCREASE_E,
                             .expenses = expenses,
                             .sterling_before = state_.STERLING_FUND,
                             .sterling_after = sterling,
                             .from_basis = by_year.has_value()};
    state_.STERLING_FUND = sterling;
    advance(Step::PayExpenses, Step::RollOneYear);
    return shown;
}

YearRolled Policy::rollOneYear() {
    require(Step::RollOneYear);
    const Assumptions& a = assumptions_;
    const double unit = ck::mul(ck::add(1, a.UNIT_I), state_.UNIT_FUND);
    const double sterling = ck::mul(ck::add(1, a.STERLING_I), state_.STERLING_FUND);
    const YearRolled shown{.unit_i = a.UNIT_I,
                           .sterling_i = a.STERLING_I,
                           .unit_before = state_.UNIT_FUND,
                           .unit_after = unit,
                           .sterling_before = state_.STERLING_FUND,
                           .sterling_after = sterling};
    state_.UNIT_FUND = unit;
    state_.STERLING_FUND = sterling;
    advance(Step::RollOneYear, Step::PayAmc);
    return shown;
}

AmcPaid Policy::payAmc() {
    require(Step::PayAmc);
    const double amc_cash = ck::mul(assumptions_.AMC, state_.UNIT_FUND);
    const double unit = ck::sub(state_.UNIT_FUND, amc_cash);
    const double sterling = ck::add(state_.STERLING_FUND, amc_cash);
    const AmcPaid shown{.amc_rate = assumptions_.AMC,
                        .amc_cash = amc_cash,
                        .unit_before = state_.UNIT_FUND,
                        .unit_after = unit,
                        .sterling_before = state_.STERLING_FUND,
                        .sterling_after = sterling};
    state_.UNIT_FUND = unit;
    state_.STERLING_FUND = sterling;
    advance(Step::PayAmc, Step::DeathBenefit);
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
    // With the sum assured paid on top of the fund, the units meet their
    // part and the insurer the whole sum; otherwise only what the fund lacks.
    double at_risk = a.SA;
    if (basis_.death_benefit == DeathBenefitForm::Greater) {
        const double excess = ck::sub(a.SA, state_.UNIT_FUND);
        at_risk = ck::less(excess, 0) ? 0 : excess;
    }
    const MortalityIndex index = mortality_index(ck::trunc(a.AGE), state_.YEAR);
    if (!index.row || !rates_.q[*index.row])
        throw MortalityError("No mortality rate for age " + index.text + "; the table covers " +
                             rates_.coverage());
    const std::size_t age = *index.row;
    const double q = *rates_.q[age];
    const double cost = ck::mul(at_risk, q);
    const double sterling = ck::sub(state_.STERLING_FUND, cost);
    const bool term_complete = !(state_.YEAR < a.TERM);
    // Those who withdraw take the surrender value; the insurer keeps the
    // rest of their units' bid value.
    const double withdrawal_rate = withdrawal_rate_in_year(basis_, state_.YEAR, a.TERM);
    double value = 0;
    double kept = 0;
    if (withdrawal_rate != 0) {
        value = surrender_value(basis_.penalty, state_.UNIT_FUND);
        kept = ck::sub(state_.UNIT_FUND, value);
    }
    const DeathBenefitPaid shown{.sum_assured = a.SA,
                                 .unit_fund = state_.UNIT_FUND,
                                 .sum_at_risk = at_risk,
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
                                 .surrender_kept = kept};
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
