#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_settings.h"
#include "model/policy.h"
#include "model/step_results.h"
#include "model/steps.h"
#include "texts/amounts.h"

namespace unitfund {

// How one amount on show came about, in words and with the policy's own
// numbers: "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475".
// The text begins with the amount's name (amounts.h).
struct Explanation {
    Amount amount;
    std::string text;

    friend bool operator==(const Explanation&, const Explanation&) = default;
};
using Explanations = std::vector<Explanation>;

// A step's explanations, from its result, one for every amount the step
// writes, in the order the window writes them. A label the step rewrites with
// an unchanged amount (the funds at Pay Premium) is left out: its last
// explanation still holds.
//
// Every operand and result comes from the step's result, none is computed
// here. They appear in the text forms of the window: amounts the window shows
// as pound text, and the assumed amounts as typed, in pound text; the funds
// and the amounts derived from them in currency text; rates in general text.
// To the penny (FigureStyle::Penny), every amount is in currency text with
// its pence: "Bid value = (1 − bid/offer spread 0.05) × allocation £500.00 =
// £475.00".
Explanations explain(const StepResult& result, const NumberSettings& settings,
                     FigureStyle style = FigureStyle::Design);

// What the cost of the death benefit rests on, which the window shows only
// inside that explanation and the report shows beside it, in the same text
// forms: the sum at risk, and the mortality rate used.
//   "Sum at risk = sum assured £5000 − unit fund £503 = £4,497"
//   "Sum at risk = £0: the unit fund £5,038 exceeds the sum assured £5000"
//   "Mortality rate = 0.01: the mortality table's yearly rate at age 60"
std::string explain_sum_at_risk(const DeathBenefitPaid& paid, const NumberSettings& settings);
std::string explain_mortality_rate(const DeathBenefitPaid& paid, const NumberSettings& settings);

// The fund, premiums-paid and year texts that Reset writes, from the state it
// leaves.
Explanations explain_reset(const PolicyState& state, const NumberSettings& settings,
                           FigureStyle style = FigureStyle::Design);

// The labels that hold their "£0" text from the window's design until a step
// first writes them: what each will show, and which step shows it.
Explanations explain_start();

// One line of the event log: "Year 1, Buy units: Bid value = ... = £475; ...",
// the step's explanations joined by "; ". The year is the policy year the step
// ran in.
std::string event_line(std::int32_t year, Step step, const Explanations& explanations);

} // namespace unitfund
