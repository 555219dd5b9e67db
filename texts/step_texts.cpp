#include "texts/step_texts.h"

#include <array>

#include "texts/amount_text.h"

namespace unitfund {

namespace {

using A = Amount;

constexpr std::array<A, 1> premium{A::Premium};
constexpr std::array<A, 2> allocation{A::Allocation, A::NonAllocation};
constexpr std::array<A, 2> purchase{A::BidValue, A::Spread};
constexpr std::array<A, 1> expenses{A::Expenses};
constexpr std::array<A, 1> charge{A::ManagementCharge};
constexpr std::array<A, 1> death{A::DeathBenefit};
// Reset and Invest clear the premium path for the next premium.
constexpr std::array<A, 5> premium_path{A::Premium, A::Allocation, A::NonAllocation, A::BidValue,
                                        A::Spread};

// One row per step, in the order of Step. The charge and the death benefit
// are blanked a step before they are written again, so each shows until the
// next year replaces it.
struct StepRow {
    Step step;
    StepDisplay display;
};
constexpr std::array<StepRow, step_count> displays = {{
    {Step::PayPremium, {premium, true, charge}},
    {Step::AllocateUnits, {allocation, false, {}}},
    {Step::BuyUnits, {purchase, false, {}}},
    {Step::Invest, {{}, true, premium_path}},
    {Step::PayExpenses, {expenses, true, {}}},
    {Step::RollOneYear, {{}, true, expenses}},
    {Step::PayAmc, {charge, true, death}},
    {Step::DeathBenefit, {death, true, {}}},
}};
static_assert(rows_follow_steps(displays), "one display per step, in the order of Step");
const StepDisplay reset{{}, true, premium_path};

double fund_value(Amount amount, const PolicyState& state) {
    switch (amount) {
    case A::UnitFund:
        return state.UNIT_FUND;
    case A::SterlingFund:
        return state.STERLING_FUND;
    case A::PremiumsPaid:
        return state.PREMIUMS_PAID;
    default:
        return state.YEAR;
    }
}

// What showfunds writes: the unit fund, sterling fund, premiums paid and
// year from the state.
void add_funds(std::vector<std::pair<Amount, double>>& amounts, const PolicyState& state) {
    for (const Amount amount : fund_amounts)
        amounts.emplace_back(amount, fund_value(amount, state));
}

// Reset's and Invest's display, showfunds then blanking the premium path, is
// what the window calls resetlabels.
std::vector<ShownText> texts_of(const StepDisplay& display,
                                const std::vector<std::pair<Amount, double>>& shown,
                                const NumberSettings& settings) {
    std::vector<ShownText> texts;
    for (const auto& [amount, value] : shown)
        texts.push_back({amount, amount_text(amount, value, settings)});
    for (const Amount amount : display.blanks)
        texts.push_back({amount, {}});
    return texts;
}

} // namespace

const StepDisplay& step_display(Step step) {
    return displays[step_index(step)].display;
}

const StepDisplay& reset_display() {
    return reset;
}

std::vector<std::pair<Amount, double>> own_amounts(const StepResult& result) {
    const std::span<const Amount> shows = step_display(step_of(result)).shows;
    const auto values = std::visit(
        [](const auto& r) -> std::array<double, 2> {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, PremiumPaid>)
                return {r.premium, 0};
            else if constexpr (std::is_same_v<R, UnitsAllocated>)
                return {r.allocation, r.non_allocation};
            else if constexpr (std::is_same_v<R, UnitsBought>)
                return {r.bid_value, r.spread};
            else if constexpr (std::is_same_v<R, ExpensesPaid>)
                return {r.expenses, 0};
            else if constexpr (std::is_same_v<R, AmcPaid>)
                return {r.amc_cash, 0};
            else if constexpr (std::is_same_v<R, DeathBenefitPaid>)
                return {r.death_benefit, 0};
            else
                return {0, 0};
        },
        result);
    std::vector<std::pair<Amount, double>> own;
    for (std::size_t i = 0; i < shows.size(); ++i)
        own.emplace_back(shows[i], values[i]);
    return own;
}

std::vector<std::pair<Amount, double>> shown_amounts(const StepResult& result,
                                                     const PolicyState& after) {
    std::vector<std::pair<Amount, double>> shown = own_amounts(result);
    if (step_display(step_of(result)).refreshes_funds)
        add_funds(shown, after);
    return shown;
}

std::vector<ShownText> shown_texts(const StepResult& result, const PolicyState& after,
                                   const NumberSettings& settings) {
    return texts_of(step_display(step_of(result)), shown_amounts(result, after), settings);
}

std::vector<ShownText> reset_texts(const PolicyState& after, const NumberSettings& settings) {
    std::vector<std::pair<Amount, double>> shown;
    if (reset.refreshes_funds)
        add_funds(shown, after);
    return texts_of(reset, shown, settings);
}

} // namespace unitfund
