/*
 * Works out, for one figure of a step, the value each usual mistake would have given, and names
 * the mistakes a student's answer matches. Each mistake has a function that checks which kind of
 * step the result holds, reads that step's operands, and may also read the policy's assumptions,
 * basis or state or this year's earlier results. It returns the wrong figure, or nothing where the
 * mistake does not bear on that figure. mistake_infos pairs each Mistake with its name, sentence
 * and function. mistakes_matching finds the right figure with figure_value and checks the answer
 * against every row's wrong figure.
 */
#include "model/mistakes.h"

#include <cmath>
#include <type_traits>

#include "model/errors.h"

namespace unitfund {

namespace {

using F = Amount;

// Null unless the step's result holds alternative R; every mistake function starts with this to
// pick the one kind of step it applies to.
template <typename R> const R* as(const MistakeOperands& o) {
    return std::get_if<R>(&o.result);
}

// The fund a result moves, before and after it; none for a step that moves
// neither fund, or a figure that is not a fund.
struct Move {
    double before, after;
};
// Invested, YearRolled and AmcPaid carry both funds before and after; ExpensesPaid and
// DeathBenefitPaid carry only the sterling fund; any other step kind or figure falls through to
// none.
std::optional<Move> fund_move(const StepResult& result, Amount figure) {
    return std::visit(
        [figure](const auto& r) -> std::optional<Move> {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, Invested> || std::is_same_v<R, YearRolled> ||
                          std::is_same_v<R, AmcPaid>) {
                if (figure == F::UnitFund)
                    return Move{r.unit_before, r.unit_after};
                if (figure == F::SterlingFund)
                    return Move{r.sterling_before, r.sterling_after};
            } else if constexpr (std::is_same_v<R, ExpensesPaid> ||
                                 std::is_same_v<R, DeathBenefitPaid>) {
                if (figure == F::SterlingFund)
                    return Move{r.sterling_before, r.sterling_after};
            }
            return std::nullopt;
        },
        result);
}

// Every function below works out the wrong figure from the operands the
// step already carries; a mistake that does not touch the figure gives none.

std::optional<double> spread_forgotten(const MistakeOperands& o, Amount figure) {
    // Without the spread the bid value is the whole allocation and the spread is zero. At the
    // investing step the full allocation lands in the unit fund, and the sterling fund keeps the
    // premium less that allocation.
    if (const auto* bought = as<UnitsBought>(o)) {
        if (figure == F::BidValue)
            return bought->allocation;
        if (figure == F::Spread)
            return 0.0;
    } else if (const auto* invested = as<Invested>(o)) {
        if (figure == F::UnitFund)
            return invested->unit_before + invested->allocation;
        if (figure == F::SterlingFund)
            return invested->sterling_before + invested->premium - invested->allocation;
    }
    return std::nullopt;
}

std::optional<double> spread_on_premium(const MistakeOperands& o, Amount figure) {
    const auto* bought = as<UnitsBought>(o);
    if (!bought)
        return std::nullopt;
    // The spread is taken on the assumed premium rather than the allocation: with a premium of
    // 1000 and bo_spread 0.05, the bid is 950 and the spread is 50.
    const double premium = o.policy.assumptions().PREMIUMS;
    const double bid = (1 - bought->bo_spread) * premium;
    if (figure == F::BidValue)
        return bid;
    if (figure == F::Spread)
        return premium - bid;
    return std::nullopt;
}

// In year 1 the first year's rate is the right one, so only later years can show this mistake.
std::optional<double> first_year_rate_later(const MistakeOperands& o, Amount figure) {
    const auto* allocated = as<UnitsAllocated>(o);
    if (!allocated || allocated->year <= 1)
        return std::nullopt;
    // The allocation as the first year works it out, by the one rule.
    try {
        // The current assumptions and basis are used, with the year fixed at 1.
        const UnitsAllocated first = units_allocated(o.policy.assumptions(), o.policy.basis(), 1);
        if (figure == F::Allocation)
            return first.allocation;
        if (figure == F::NonAllocation)
            return first.non_allocation;
    } catch (const FloatingPointError&) {
        // A first-year allocation that cannot be worked out is no mistake to name.
    }
    return std::nullopt;
}

std::optional<double> charge_before_growth(const MistakeOperands& o, Amount figure) {
    const auto* paid = as<AmcPaid>(o);
    if (!paid)
        return std::nullopt;
    // The charge is taken on the fund before the first YearRolled earlier this year grew it: with
    // amc_rate 0.01 and that roll's unit_before of 1000, the charge is 10 and the unit fund is
    // paid->unit_before - 10. With no roll earlier this year, none.
    for (const StepResult& earlier : o.earlier_this_year)
        if (const auto* rolled = std::get_if<YearRolled>(&earlier)) {
            const double charge = paid->amc_rate * rolled->unit_before;
            if (figure == F::ManagementCharge)
                return charge;
            if (figure == F::UnitFund)
                return paid->unit_before - charge;
        }
    return std::nullopt;
}

std::optional<double> charge_not_taken(const MistakeOperands& o, Amount figure) {
    // The unit fund is left as it stood before the charge.
    if (const auto* paid = as<AmcPaid>(o); paid && figure == F::UnitFund)
        return paid->unit_before;
    return std::nullopt;
}

std::optional<double> growth_on_premium_only(const MistakeOperands& o, Amount figure) {
    const auto* rolled = as<YearRolled>(o);
    if (!rolled)
        return std::nullopt;
    // Only this year's premium, read from the policy state, earns the unit growth rate: with
    // unit_before 5000, unit_i 0.06 and a premium of 1000, this gives 5060.
    const double premium = o.policy.state().ACTUAL_PREMIUM;
    if (figure == F::UnitFund)
        return rolled->unit_before + rolled->unit_i * premium;
    return std::nullopt;
}

std::optional<double> sterling_interest_forgotten(const MistakeOperands& o, Amount figure) {
    // The sterling fund is left as it stood before the roll.
    if (const auto* rolled = as<YearRolled>(o); rolled && figure == F::SterlingFund)
        return rolled->sterling_before;
    return std::nullopt;
}

// The renewal expense grown for `years` years, and the sterling fund after
// it; none in the first year, or where the basis gives the year's expenses.
std::optional<double> expenses_grown(const ExpensesPaid& paid, Amount figure, int years) {
    // With renewal_e 50, increase_e 0.03 and 2 years, the expense is 50 × 1.0609 = 53.045, and the
    // sterling fund drops by that.
    const double expenses = paid.renewal_e * std::pow(1 + paid.increase_e, years);
    if (figure == F::Expenses)
        return expenses;
    if (figure == F::SterlingFund)
        return paid.sterling_before - expenses;
    return std::nullopt;
}

std::optional<double> expenses_not_inflated(const MistakeOperands& o, Amount figure) {
    const auto* paid = as<ExpensesPaid>(o);
    // Skipped where the basis gives the expenses, and before year 3; the expense stays ungrown.
    if (!paid || paid->from_basis || paid->year < 3)
        return std::nullopt;
    return expenses_grown(*paid, figure, 0);
}

std::optional<double> expenses_inflated_once_more(const MistakeOperands& o, Amount figure) {
    const auto* paid = as<ExpensesPaid>(o);
    // Grown for year - 1 years, so in year 4 the expense has three years of increase.
    if (!paid || paid->from_basis || paid->year < 2)
        return std::nullopt;
    return expenses_grown(*paid, figure, paid->year - 1);
}

// The cost of the death benefit on `at_risk` with the rate `q`, and the
// sterling fund after it.
std::optional<double> death_cost(const DeathBenefitPaid& paid, Amount figure, double at_risk,
                                 double q) {
    // With 10000 at risk and q = 0.002, the cost is 20.
    const double cost = at_risk * q;
    if (figure == F::DeathBenefit)
        return cost;
    if (figure == F::SterlingFund)
        return paid.sterling_before - cost;
    return std::nullopt;
}

std::optional<double> death_cost_on_sum_assured(const MistakeOperands& o, Amount figure) {
    const auto* paid = as<DeathBenefitPaid>(o);
    if (!paid)
        return std::nullopt;
    // The whole sum assured is charged in place of the sum at risk, at the step's own mortality
    // rate.
    return death_cost(*paid, figure, paid->sum_assured, paid->mortality_rate);
}

std::optional<double> mortality_of_age(const MistakeOperands& o, Amount figure, int by) {
    const auto* paid = as<DeathBenefitPaid>(o);
    if (!paid)
        return std::nullopt;
    // The age index shifted by `by`. An index outside the table, or an age the basis's table has
    // no rate for, gives none; otherwise the sum at risk is charged at that age's rate.
    const std::int64_t age = paid->age_index + by;
    if (age < 0 || static_cast<std::size_t>(age) >= mortality_table_size)
        return std::nullopt;
    const MortalityRates rates = mortality_rates(o.policy.basis().mortality);
    const std::optional<double> q = rates.q[static_cast<std::size_t>(age)];
    if (!q)
        return std::nullopt;
    return death_cost(*paid, figure, paid->sum_at_risk, *q);
}

std::optional<double> mortality_of_younger_age(const MistakeOperands& o, Amount figure) {
    return mortality_of_age(o, figure, -1);
}

std::optional<double> mortality_of_older_age(const MistakeOperands& o, Amount figure) {
    return mortality_of_age(o, figure, 1);
}

// A fund moved the wrong way, or a cash flow written with the wrong sign.
std::optional<double> sign_reversed(const MistakeOperands& o, Amount figure) {
    // A fund's move is mirrored about its before value: before 1000 and after 1100 give 900. A
    // figure for which is_refreshed holds and that is no fund gives none; any other figure is
    // negated.
    if (const std::optional<Move> move = fund_move(o.result, figure))
        return move->before - (move->after - move->before);
    if (is_refreshed(figure))
        return std::nullopt;
    return -figure_value(o.result, figure);
}

} // namespace

// Rows stay in enumerator order, because mistake_info indexes this table by the enumerator's value
// and mistakes_matching reports matches in row order.
const std::array<MistakeInfo, mistake_count> mistake_infos = {{
    {Mistake::SpreadForgotten, "spread forgotten", "You used the offer price", spread_forgotten},
    {Mistake::SpreadOnPremium, "spread on the premium",
     "You took the spread on the premium rather than the allocation", spread_on_premium},
    {Mistake::FirstYearRateLater, "first year's rate in a later year",
     "You used the first year's allocation rate", first_year_rate_later},
    {Mistake::ChargeBeforeGrowth, "charge before growth",
     "You took the charge before the fund grew", charge_before_growth},
    {Mistake::ChargeNotTaken, "charge not taken", "You did not take the management charge",
     charge_not_taken},
    {Mistake::GrowthOnPremiumOnly, "growth on the premium only",
     "You grew only this year's premium, not the whole fund", growth_on_premium_only},
    {Mistake::SterlingInterestForgotten, "sterling interest forgotten",
     "You left out the interest on the sterling fund", sterling_interest_forgotten},
    {Mistake::ExpensesNotInflated, "expenses not inflated",
     "You did not increase the renewal expense", expenses_not_inflated},
    {Mistake::ExpensesInflatedOnceMore, "expenses inflated one year too many",
     "You increased the renewal expense one year too many", expenses_inflated_once_more},
    {Mistake::DeathCostOnSumAssured, "death cost on the sum assured",
     "You took the death cost on the sum assured rather than the sum at risk",
     death_cost_on_sum_assured},
    {Mistake::MortalityOfYoungerAge, "mortality rate of the age before",
     "You used the mortality rate of the age before", mortality_of_younger_age},
    {Mistake::MortalityOfOlderAge, "mortality rate of the age after",
     "You used the mortality rate of the age after", mortality_of_older_age},
    {Mistake::SignReversed, "sign reversed", "You reversed the sign of a cash flow", sign_reversed},
}};

// Valid only for an enumerator below mistake_count.
const MistakeInfo& mistake_info(Mistake mistake) {
    return mistake_infos[static_cast<std::size_t>(mistake)];
}

std::vector<Mistake> mistakes_matching(const MistakeOperands& operands, Amount figure,
                                       double answer, double tolerance) {
    const double right = figure_value(operands.result, figure);
    std::vector<Mistake> found;
    // An answer that is not finite, or one within tolerance of the right figure, matches no
    // mistake.
    if (!std::isfinite(answer) || std::abs(answer - right) <= tolerance)
        return found;
    for (const MistakeInfo& info : mistake_infos) {
        // A row matches when its wrong figure is finite, lies more than tolerance from the right
        // figure, and lies within tolerance of the answer. With right 950, answer 1000, tolerance
        // 0.5 and SpreadForgotten giving 1000, that row matches; several rows can match one
        // answer.
        const std::optional<double> wrong = info.wrong(operands, figure);
        // A mistake that gives the right figure here cannot be told from it.
        if (wrong && std::isfinite(*wrong) && std::abs(*wrong - right) > tolerance &&
            std::abs(answer - *wrong) <= tolerance)
            found.push_back(info.mistake);
    }
    return found;
}

} // namespace unitfund
