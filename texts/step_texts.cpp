#include "texts/step_texts.h"

#include <array>

#include "texts/amount_text.h"

namespace unitfund {

namespace {

using A = Amount;

constexpr std::array<A, 1> charge{A::ManagementCharge};
constexpr std::array<A, 1> death{A::DeathBenefit};
constexpr std::array<A, 1> expenses{A::Expenses};
// Reset and Invest clear the premium path for the next premium.
constexpr std::array<A, 5> premium_path{A::Premium, A::Allocation, A::NonAllocation, A::BidValue,
                                        A::Spread};

// One row per step, in the order of Step: whether it refreshes the funds and
// what it blanks; what it shows of its own is the figure table's. The charge
// and the death benefit are blanked a step before they are written again, so
// each shows until the next year replaces it.
struct StepRow {
    Step step;
    bool refreshes_funds;
    std::span<const Amount> blanks;
};
constexpr std::array<StepRow, step_count> step_rows = {{
    {Step::PayPremium, true, charge},
    {Step::AllocateUnits, false, {}},
    {Step::BuyUnits, false, {}},
    {Step::Invest, true, premium_path},
    {Step::PayExpenses, true, {}},
    {Step::RollOneYear, true, expenses},
    {Step::PayAmc, true, death},
    {Step::DeathBenefit, true, {}},
}};
static_assert(rows_follow_steps(step_rows), "one display per step, in the order of Step");
constexpr std::array<StepDisplay, step_count> displays = [] {
    std::array<StepDisplay, step_count> all{};
    for (const StepRow& row : step_rows)
        all[step_index(row.step)] = {own_figures(row.step), row.refreshes_funds, row.blanks};
    return all;
}();
const StepDisplay reset{{}, true, premium_path};

// What showfunds writes: the refreshed figures from the state.
void add_funds(std::vector<std::pair<Amount, double>>& amounts, const PolicyState& state) {
    for (const Amount amount : refreshed_figures)
        amounts.emplace_back(amount, state_value(amount, state));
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
    return displays[step_index(step)];
}

const StepDisplay& reset_display() {
    return reset;
}

std::vector<std::pair<Amount, double>> own_amounts(const StepResult& result) {
    std::vector<std::pair<Amount, double>> own;
    for (const Amount amount : own_figures(step_of(result)))
        own.emplace_back(amount, figure_value(result, amount));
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
