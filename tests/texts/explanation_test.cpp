/*
 * Checks the worded explanations of each policy step against exact texts in UK settings. The main
 * test walks a default policy through Reset and its first two years, calling each step on one
 * shared Policy in turn, so each event's expected figures rest on every event before it. Further
 * tests cover a sum assured below the unit fund, the separate texts for the sum at risk and the
 * mortality rate, and the one-line join of a step's explanations. They also cover the texts shown
 * before any Reset, which are checked to name a step that really writes the amount.
 */
#include "texts/explanation.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/assumptions.h"
#include "model/policy.h"
#include "support/uk_settings.h"
#include "texts/step_texts.h"

namespace unitfund {

// Shows a whole explanation when a comparison fails.
void PrintTo(const Explanation& explanation, std::ostream* out) {
    *out << amount_name(explanation.amount) << ": \"" << explanation.text << "\"";
}

namespace {

// Built once for the whole file; every expected text below uses its £ sign and its comma grouping
// of thousands.
const NumberSettings uk = testing_support::uk_settings();

// One event of the walk and what it explains.
struct Event {
    const char* name;
    // Performs the event on the policy it is given and returns what the event explains. The
    // lambdas capture nothing, so they convert to this plain function pointer.
    Explanations (*run)(Policy&);
    // Compared with == as a whole, so the count and order of the explanations must match as well
    // as their texts.
    Explanations expected;
};

// The default policy through Reset and its first two years. The fund amounts
// in currency text are whole pounds rounded half away from zero, so 382.5
// reads "£383" and 508.25 "£508".
const std::vector<Event> default_walk = {
    {"Reset",
     [](Policy& p) {
         // Reset starts the walk from the default assumption texts, so every later figure is the
         // default policy's.
         p.reset(default_assumption_texts(), uk);
         // The explanation is built from the policy's state after Reset.
         return explain_reset(p.state(), uk);
     },
     {{Amount::UnitFund, "Unit fund = £0: a new policy holds no units"},
      {Amount::SterlingFund, "Sterling fund = £0: a new policy holds no cash"},
      {Amount::PremiumsPaid, "Premiums paid = £0: no premium has been paid yet"},
      {Amount::Year, "Year = 0: the first premium begins policy year 1"}}},

    // Year 1.
    {"Pay Premium 1",
     [](Policy& p) { return explain(p.payPremium(), uk); },
     {{Amount::Premium, "Premium = £1000, paid at the start of year 1"},
      {Amount::PremiumsPaid, "Premiums paid = 1 premium of £1000 = £1,000"},
      {Amount::Year, "Year = 1: each premium begins a new policy year"}}},
    {"Allocate units 1",
     [](Policy& p) { return explain(p.allocateUnits(), uk); },
     {{Amount::Allocation, "Allocation = first-year allocation rate 0.5 × premium £1000 = £500"},
      {Amount::NonAllocation, "Non-allocation = premium £1000 − allocation £500 = £500"}}},
    {"Buy units 1",
     [](Policy& p) { return explain(p.buyUnits(), uk); },
     {{Amount::BidValue, "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475"},
      {Amount::Spread, "Bid/offer spread = allocation £500 − bid value £475 = £25"}}},
    {"Invest 1",
     [](Policy& p) { return explain(p.invest(), uk); },
     {{Amount::UnitFund, "Unit fund = £0 + bid value £475 = £475"},
      {Amount::SterlingFund, "Sterling fund = £0 + spread (allocation £500 − bid value £475)"
                             " + non-allocation (premium £1000 − allocation £500) = £525"}}},
    {"Pay expenses 1",
     [](Policy& p) { return explain(p.payExpenses(), uk); },
     {{Amount::Expenses, "Expenses = initial expenses £150 (year 1) = £150"},
      {Amount::SterlingFund, "Sterling fund = £525 − expenses £150 = £375"}}},
    {"Roll one year 1",
     [](Policy& p) { return explain(p.rollOneYear(), uk); },
     {{Amount::UnitFund, "Unit fund = (1 + return 0.07) × £475 = £508"},
      {Amount::SterlingFund, "Sterling fund = (1 + interest 0.02) × £375 = £383"}}},
    {"Pay AMC 1",
     [](Policy& p) { return explain(p.payAmc(), uk); },
     {{Amount::ManagementCharge, "Management charge = AMC 0.01 × unit fund £508 = £5"},
      {Amount::UnitFund, "Unit fund = £508 − management charge £5 = £503"},
      {Amount::SterlingFund, "Sterling fund = £383 + management charge £5 = £388"}}},
    {"Death benefit 1",
     [](Policy& p) { return explain(p.deathBenefit(), uk); },
     {{Amount::DeathBenefit,
       "Cost of death benefit = sum at risk £4,497 (sum assured £5000 − unit fund "
       "£503) × mortality rate 0.01 at age 60 = £45"},
      {Amount::SterlingFund, "Sterling fund = £388 − cost of death benefit £45 = £343"}}},

    // Year 2: the later allocation rate, the renewal expense and the next age.
    {"Pay Premium 2",
     [](Policy& p) { return explain(p.payPremium(), uk); },
     {{Amount::Premium, "Premium = £1000, paid at the start of year 2"},
      {Amount::PremiumsPaid, "Premiums paid = 2 premiums of £1000 = £2,000"},
      {Amount::Year, "Year = 2: each premium begins a new policy year"}}},
    {"Allocate units 2",
     [](Policy& p) { return explain(p.allocateUnits(), uk); },
     {{Amount::Allocation, "Allocation = later-year allocation rate 0.99 × premium £1000 = £990"},
      {Amount::NonAllocation, "Non-allocation = premium £1000 − allocation £990 = £10"}}},
    {"Buy units 2",
     [](Policy& p) { return explain(p.buyUnits(), uk); },
     {{Amount::BidValue, "Bid value = (1 − bid/offer spread 0.05) × allocation £990 = £940.5"},
      {Amount::Spread, "Bid/offer spread = allocation £990 − bid value £940.5 = £49.5"}}},
    {"Invest 2",
     [](Policy& p) { return explain(p.invest(), uk); },
     {{Amount::UnitFund, "Unit fund = £503 + bid value £940.5 = £1,444"},
      {Amount::SterlingFund, "Sterling fund = £343 + spread (allocation £990 − bid value £940.5)"
                             " + non-allocation (premium £1000 − allocation £990) = £402"}}},
    {"Pay expenses 2",
     [](Policy& p) { return explain(p.payExpenses(), uk); },
     {{Amount::Expenses, "Expenses = annual expenses £30 × (1 + increase 0.05)^(year 2 − 2) = £30"},
      {Amount::SterlingFund, "Sterling fund = £402 − expenses £30 = £372"}}},
    {"Roll one year 2",
     [](Policy& p) { return explain(p.rollOneYear(), uk); },
     {{Amount::UnitFund, "Unit fund = (1 + return 0.07) × £1,444 = £1,545"},
      {Amount::SterlingFund, "Sterling fund = (1 + interest 0.02) × £372 = £380"}}},
    {"Pay AMC 2",
     [](Policy& p) { return explain(p.payAmc(), uk); },
     {{Amount::ManagementCharge, "Management charge = AMC 0.01 × unit fund £1,545 = £15"},
      {Amount::UnitFund, "Unit fund = £1,545 − management charge £15 = £1,529"},
      {Amount::SterlingFund, "Sterling fund = £380 + management charge £15 = £395"}}},
    {"Death benefit 2",
     [](Policy& p) { return explain(p.deathBenefit(), uk); },
     {{Amount::DeathBenefit,
       "Cost of death benefit = sum at risk £3,471 (sum assured £5000 − unit fund "
       "£1,529) × mortality rate 0.01 at age 61 = £35"},
      {Amount::SterlingFund, "Sterling fund = £395 − cost of death benefit £35 = £360"}}},
};

// One Policy is carried through the whole walk, so the events must stay in order: Pay Premium 2
// reads "year 2" only because Pay Premium 1 ran first.
TEST(Explain, EveryAmountOfTheFirstTwoDefaultYears) {
    Policy policy;
    // In year 2 only the shown fund value is rounded. The unit fund 503.1675 + 940.5 = 1443.6675
    // reads £1,444, then 1443.6675 × 1.07 ≈ 1544.72 reads £1,545. Step amounts such as the bid
    // value £940.5 keep their decimals.
    for (const Event& event : default_walk) {
        // Names the failing event in the output, since all events share this one test.
        SCOPED_TRACE(event.name);
        // Worked through year 1: the bid value 0.95 × 500 = 475 grows to 508.25 and loses the
        // charge 5.0825, leaving 503.1675, shown as £503. The sterling fund 375 grows to 382.5,
        // gains that charge to 387.5825, then pays 0.01 × 4496.8325 ≈ 44.97, leaving about 342.61,
        // shown as £343.
        EXPECT_EQ(event.run(policy), event.expected);
    }
}

// A unit fund above the sum assured leaves nothing at risk, and the
// explanation says why rather than showing a negative difference.
TEST(Explain, NothingAtRiskWhenTheUnitFundExceedsTheSumAssured) {
    AssumptionTexts texts = default_assumption_texts();
    // Only the sum assured is changed, to 100, which is below the unit fund of about 503 reached
    // after the first year's AMC.
    texts[static_cast<std::size_t>(AssumptionBox::Sa)] = "100";
    Policy policy;
    policy.reset(texts, uk);
    policy.payPremium();
    policy.allocateUnits();
    policy.buyUnits();
    policy.invest();
    policy.payExpenses();
    policy.rollOneYear();
    policy.payAmc();
    // The sum at risk is held at £0 rather than the negative 100 − 503.1675, so the cost is £0 and
    // the sterling fund stays at £388.
    EXPECT_EQ(explain(policy.deathBenefit(), uk),
              (Explanations{
                  {Amount::DeathBenefit, "Cost of death benefit = sum at risk £0 (the unit fund "
                                         "£503 exceeds the sum assured £100) × mortality rate "
                                         "0.01 at age 60 = £0"},
                  {Amount::SterlingFund, "Sterling fund = £388 − cost of death benefit £0 = "
                                         "£388"}}));
}

// What the cost rests on, in the cost's own words and text forms.
TEST(Explain, TheSumAtRiskAndTheMortalityRateBesideTheCost) {
    // The year-1 figures of the default walk, given directly so the two explanations are checked
    // apart from any Policy.
    DeathBenefitPaid paid{.sum_assured = 5000,
                          .unit_fund = 503.1675,
                          .sum_at_risk = 4496.8325,
                          .age_index = 60,
                          .mortality_rate = 0.01,
                          .death_benefit = 44.968325,
                          .sterling_before = 388,
                          .sterling_after = 343,
                          .term_complete = false};
    // The fund figures show rounded, 503.1675 as £503 and 4496.8325 as £4,497, while the sum
    // assured reads £5000 without grouping.
    EXPECT_EQ(explain_sum_at_risk(paid, uk),
              "Sum at risk = sum assured £5000 − unit fund £503 = £4,497");
    EXPECT_EQ(explain_mortality_rate(paid, uk),
              "Mortality rate = 0.01: the mortality table's yearly rate at age 60");
    // A unit fund of 5037.75, above the sum assured, gives the other wording, with the fund
    // rounded to £5,038.
    paid.unit_fund = 5037.75;
    paid.sum_at_risk = 0;
    paid.age_index = 64;
    paid.mortality_rate = 0.0125;
    EXPECT_EQ(explain_sum_at_risk(paid, uk),
              "Sum at risk = £0: the unit fund £5,038 exceeds the sum assured £5000");
    // Settings with ',' as the decimal mark show the rate 0.0125 as 0,0125, and the rate keeps all
    // four decimal digits.
    EXPECT_EQ(explain_mortality_rate(paid, NumberSettings{',', '.', "", 3, 8}),
              "Mortality rate = 0,0125: the mortality table's yearly rate at age 64");
}

// event_line puts the year and the step's caption first, then joins the step's explanations with
// "; " in the order explain returns them.
TEST(Explain, EventLineJoinsAStepsExplanations) {
    Policy policy;
    policy.reset(default_assumption_texts(), uk);
    policy.payPremium();
    policy.allocateUnits();
    // Pay Premium has run once, so YEAR is 1 when Buy units is explained.
    EXPECT_EQ(event_line(policy.state().YEAR, Step::BuyUnits, explain(policy.buyUnits(), uk)),
              "Year 1, Buy units: Bid value = (1 − bid/offer spread 0.05) × allocation £500 = "
              "£475; Bid/offer spread = allocation £500 − bid value £475 = £25");
}

// Before the first Reset every "£0" of the window's design says what it will
// show and which step shows it; the premiums paid and the year start empty
// and say nothing.
TEST(ExplainStart, SaysWhatEachAmountWillShowAndWhichStepShowsIt) {
    // Premiums paid and Year are left out of the list rather than given an empty text.
    EXPECT_EQ(
        explain_start(),
        (Explanations{
            {Amount::Premium,
             "Premium: none yet; Pay Premium shows the premium paid at the start of each year"},
            {Amount::Allocation,
             "Allocation: none yet; Allocate units shows the part of the premium that buys units"},
            {Amount::NonAllocation, "Non-allocation: none yet; Allocate units shows the part of "
                                    "the premium that buys no units"},
            {Amount::BidValue, "Bid value: none yet; Buy units shows the bid value of the units "
                               "bought"},
            {Amount::Spread, "Bid/offer spread: none yet; Buy units shows the difference between "
                             "the offer and bid values"},
            {Amount::UnitFund, "Unit fund: none yet; Reset starts a policy"},
            {Amount::SterlingFund, "Sterling fund: none yet; Reset starts a policy"},
            {Amount::ManagementCharge, "Management charge: none yet; Pay AMC shows the charge "
                                       "taken from the unit fund"},
            {Amount::Expenses, "Expenses: none yet; Pay expenses shows this year's expenses"},
            {Amount::DeathBenefit, "Cost of death benefit: none yet; Death benefit shows this "
                                   "year's cost of the life cover"},
        }));
}

// The step a start text names is one that writes the amount, read from the
// table of what each step shows; the funds are first written by Reset.
TEST(ExplainStart, NamesAStepThatWritesTheAmount) {
    // Each start text is checked in parts: the fixed opening, then either a step caption followed
    // by " shows ", or the Reset wording.
    for (const Explanation& explanation : explain_start()) {
        SCOPED_TRACE(explanation.text);
        const std::string opening = std::string(amount_name(explanation.amount)) + ": none yet; ";
        // rfind from position 0 can only match at the start, so this asks whether the text begins
        // with the opening.
        ASSERT_EQ(explanation.text.rfind(opening, 0), 0u);
        const std::string said = explanation.text.substr(opening.size());

        std::optional<Step> named;
        // If several captions matched, the one latest in all_steps would be kept.
        for (const Step step : all_steps)
            if (said.rfind(std::string(step_caption(step)) + " shows ", 0) == 0)
                named = step;
        if (named) {
            // The named step's display table must list this amount among what it shows.
            const auto shows = step_display(*named).shows;
            EXPECT_NE(std::find(shows.begin(), shows.end(), explanation.amount), shows.end());
        } else {
            // No caption matched, so the text must be the Reset one. Reset must also refresh the
            // funds, with this amount among the refreshed figures.
            EXPECT_EQ(said, "Reset starts a policy");
            EXPECT_TRUE(reset_display().refreshes_funds);
            EXPECT_NE(
                std::find(refreshed_figures.begin(), refreshed_figures.end(), explanation.amount),
                refreshed_figures.end());
        }
    }
}

} // namespace
} // namespace unitfund
