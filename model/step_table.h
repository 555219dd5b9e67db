#pragma once

#include <array>
#include <string_view>

#include "model/policy.h"
#include "model/steps.h"

namespace unitfund {

// One row per step: the window's button that runs it, the button's caption
// (which also names the step in messages and explanations), and what
// pressing it does. What each step writes on the window is its display
// (texts/step_texts.h); which walk columns it fills, the column table's.
struct StepInfo {
    Step step;
    std::string_view button_name;
    std::string_view caption;
    StepResult (*run)(Policy& policy);
};

inline constexpr std::array<StepInfo, step_count> step_infos = {{
    {Step::PayPremium, "premiumbtn", "Pay Premium",
     [](Policy& p) -> StepResult { return p.payPremium(); }},
    {Step::AllocateUnits, "Button1", "Allocate units",
     [](Policy& p) -> StepResult { return p.allocateUnits(); }},
    {Step::BuyUnits, "Button2", "Buy units", [](Policy& p) -> StepResult { return p.buyUnits(); }},
    {Step::Invest, "Button5", "Invest", [](Policy& p) -> StepResult { return p.invest(); }},
    {Step::PayExpenses, "Button7", "Pay expenses",
     [](Policy& p) -> StepResult { return p.payExpenses(); }},
    {Step::RollOneYear, "Button3", "Roll one year",
     [](Policy& p) -> StepResult { return p.rollOneYear(); }},
    {Step::PayAmc, "Button6", "Pay AMC", [](Policy& p) -> StepResult { return p.payAmc(); }},
    {Step::DeathBenefit, "Button4", "Death benefit",
     [](Policy& p) -> StepResult { return p.deathBenefit(); }},
}};
static_assert(rows_follow_steps(step_infos), "one row per step, in the order of Step");

constexpr const StepInfo& step_info(Step step) {
    return step_infos[step_index(step)];
}

} // namespace unitfund
