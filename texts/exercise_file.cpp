#include "texts/exercise_file.h"

#include <algorithm>

namespace unitfund {

namespace {

struct StepKey {
    Step step;
    std::string_view key;
};
constexpr std::array<StepKey, step_count> step_keys = {{
    {Step::PayPremium, "pay-premium"},
    {Step::AllocateUnits, "allocate-units"},
    {Step::BuyUnits, "buy-units"},
    {Step::Invest, "invest"},
    {Step::PayExpenses, "pay-expenses"},
    {Step::RollOneYear, "roll-one-year"},
    {Step::PayAmc, "pay-amc"},
    {Step::DeathBenefit, "death-benefit"},
}};
static_assert(rows_follow_steps(step_keys), "one key per step, in the order of Step");

} // namespace

std::string_view step_key(Step step) {
    return step_keys[step_index(step)].key;
}

bool Exercise::asks(Step step, Amount figure) const {
    if (asked.empty())
        return true;
    return std::any_of(asked.begin(), asked.end(), [&](const AskedFigures& a) {
        return a.step == step && (!a.figure || *a.figure == figure);
    });
}

} // namespace unitfund
