/*
 * Tests the Policy model: reset from assumption texts, the eight-step yearly cycle, its figures
 * against a reference walk, and its faults. A Policy is reset with texts and number settings, then
 * steps run one at a time, either through run or a named method, and available() holds the one
 * step that may run next. Each fault case checks that a throwing step or reset leaves the policy
 * the same as a copy taken before it, as judged by same_policy. walk_policy_steps is checked both
 * for a full walk and for the step, fault and message it reports when it stops.
 */
#include "model/policy.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/errors.h"
#include "model/walk.h"
#include "support/default_walk.h"
#include "support/same_policy.h"
#include "support/texts_with.h"

namespace unitfund {
namespace {

using testing_support::texts_with;

using testing_support::default_walk;
using testing_support::matches;
using testing_support::ReferenceYear;
using testing_support::same_policy;

// Every test parses with these settings unless it builds its own, as the comma settings in
// InvalidTextChangesNothing do.
const NumberSettings uk{}; // "." and ","

// Each parsed assumption and the zeroed state are checked. Resetting twice must give the same
// policy as resetting once, so a reset does not build on the state it replaces.
TEST(Reset, DefaultTextsGiveTheDefaultPolicy) {
    Policy p;
    p.reset(default_assumption_texts(), uk);
    const Assumptions& a = p.assumptions();
    EXPECT_EQ(a.PREMIUMS, 1000);
    EXPECT_EQ(a.ALLOCATION1, 0.5);
    EXPECT_EQ(a.ALLOCATION2, 0.99);
    EXPECT_EQ(a.BO_SPREAD, 0.05);
    EXPECT_EQ(a.AMC, 0.01);
    EXPECT_EQ(a.UNIT_I, 0.07);
    EXPECT_EQ(a.STERLING_I, 0.02);
    EXPECT_EQ(a.INITIAL_E, 150);
    EXPECT_EQ(a.RENEWAL_E, 30);
    EXPECT_EQ(a.INCREASE_E, 0.05);
    EXPECT_EQ(a.TERM, 5);
    EXPECT_EQ(a.SA, 5000);
    EXPECT_EQ(a.AGE, 60);
    // Every entry of Q is 0.01 with the default texts.
    for (const double q : a.Q)
        EXPECT_EQ(q, 0.01);
    EXPECT_EQ(p.state().YEAR, 0);
    EXPECT_EQ(p.state().UNIT_FUND, 0);
    EXPECT_EQ(p.state().STERLING_FUND, 0);
    EXPECT_EQ(p.state().PREMIUMS_PAID, 0);
    // After a reset, PayPremium is the only step that can run.
    EXPECT_EQ(p.available(), StepSet::of(Step::PayPremium));

    Policy twice;
    twice.reset(default_assumption_texts(), uk);
    twice.reset(default_assumption_texts(), uk);
    EXPECT_TRUE(same_policy(twice, p));
}

// The default policy through the model's walker, every figure each step
// shows against the reference walk.
TEST(Walk, DefaultPolicyYearByYear) {
    // Counts callback calls. Five years of eight steps gives the 40 expected at the end.
    int steps = 0;
    const auto failure = walk_policy_steps(
        default_assumption_texts(), uk, [&](Step step, const StepResult& result, const Policy& p) {
            ++steps;
            const PolicyState& s = p.state();
            // YEAR is already 1 in the first callback, because paying the premium starts the year.
            // Year 1 therefore reads default_walk[0].
            ASSERT_GE(s.YEAR, 1);
            ASSERT_LE(s.YEAR, 5);
            const ReferenceYear& y = default_walk[static_cast<std::size_t>(s.YEAR - 1)];
            SCOPED_TRACE("year " + std::to_string(s.YEAR) + ", " + std::string(step_caption(step)));
            // Dispatches on the type the result holds. Each branch compares that result's figures
            // with the reference year, and some branches also compare them with the state after
            // the step.
            std::visit(
                [&](const auto& shown) {
                    using Shown = std::decay_t<decltype(shown)>;
                    if constexpr (std::is_same_v<Shown, PremiumPaid>) {
                        EXPECT_TRUE(matches(y.premium, shown.premium));
                        EXPECT_TRUE(matches(y.year, shown.year));
                        EXPECT_TRUE(matches(y.premiums_paid, shown.premiums_paid));
                        EXPECT_EQ(s.PREMIUMS_PAID, shown.premiums_paid);
                    } else if constexpr (std::is_same_v<Shown, UnitsAllocated>) {
                        EXPECT_TRUE(matches(y.allocation, shown.allocation));
                        EXPECT_TRUE(matches(y.non_allocation, shown.non_allocation));
                    } else if constexpr (std::is_same_v<Shown, UnitsBought>) {
                        EXPECT_TRUE(matches(y.bid_value, shown.bid_value));
                        EXPECT_TRUE(matches(y.spread, shown.spread));
                    } else if constexpr (std::is_same_v<Shown, Invested>) {
                        EXPECT_TRUE(matches(y.unit_after_invest, shown.unit_after));
                        EXPECT_TRUE(matches(y.sterling_after_invest, shown.sterling_after));
                    } else if constexpr (std::is_same_v<Shown, ExpensesPaid>) {
                        EXPECT_TRUE(matches(y.expenses, shown.expenses));
                    } else if constexpr (std::is_same_v<Shown, YearRolled>) {
                        EXPECT_TRUE(matches(y.unit_after_roll, shown.unit_after));
                        EXPECT_TRUE(matches(y.sterling_after_roll, shown.sterling_after));
                    } else if constexpr (std::is_same_v<Shown, AmcPaid>) {
                        EXPECT_TRUE(matches(y.amc, shown.amc_cash));
                    } else if constexpr (std::is_same_v<Shown, DeathBenefitPaid>) {
                        EXPECT_TRUE(matches(y.death_benefit, shown.death_benefit));
                        // With AGE at 60, year 1 uses age index 60 and year 5 uses 64.
                        EXPECT_EQ(shown.age_index, 59 + s.YEAR);
                        EXPECT_EQ(shown.term_complete, s.YEAR == 5);
                        EXPECT_TRUE(matches(y.unit_fund, s.UNIT_FUND));
                        EXPECT_TRUE(matches(y.sterling_fund, s.STERLING_FUND));
                        EXPECT_EQ(shown.sterling_after, s.STERLING_FUND);
                    }
                },
                result);
            // After the fifth year's death benefit nothing can run, and this is what ends the
            // walker.
            if (step == Step::DeathBenefit && s.YEAR == 5) {
                EXPECT_TRUE(p.available().empty());
            }
        });
    // No failure means the walker ran to the end without a fault.
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(steps, 5 * 8);
}

// Worked first year. The premium is 1000 and ALLOCATION1 is 0.5, so 500 is not allocated. The 500
// allocated less a 5% spread of 25 buys units with a bid value of 475. That leaves 525 in
// sterling, and the 150 initial expense takes it to 375.
TEST(Walk, FirstYearAmountsAreExact) {
    Policy p;
    p.reset(default_assumption_texts(), uk);
    p.payPremium();
    EXPECT_EQ(p.allocateUnits().non_allocation, 500);
    const UnitsBought bought = p.buyUnits();
    EXPECT_EQ(bought.bid_value, 475);
    EXPECT_EQ(bought.spread, 25);
    const Invested invested = p.invest();
    EXPECT_EQ(invested.unit_after, 475);
    EXPECT_EQ(invested.sterling_after, 525);
    EXPECT_EQ(p.payExpenses().sterling_after, 375);
}

// Each step leaves exactly the next one available, and no other step can run.
TEST(StepOrder, OnlyTheNextStepRuns) {
    // Before any reset, every step throws StepNotAvailable.
    Policy p;
    for (const Step step : all_steps)
        EXPECT_THROW(p.run(step), StepNotAvailable) << step_caption(step);
    p.reset(default_assumption_texts(), uk);
    for (const Step step : all_steps) {
        EXPECT_EQ(p.available(), StepSet::of(step));
        for (const Step other : all_steps) {
            if (other == step)
                continue;
            // The copy lets same_policy confirm that the refused step changed nothing.
            const Policy before = p;
            EXPECT_THROW(p.run(other), StepNotAvailable) << step_caption(other);
            EXPECT_TRUE(same_policy(p, before));
        }
        p.run(step);
    }
    // With a term of 5, the eighth step of year 1 hands back to PayPremium.
    EXPECT_EQ(p.available(), StepSet::of(Step::PayPremium));
}

// Runs all_steps in cycle order, wrapping the index, until nothing is available, and returns the
// final YEAR. steps % 8 == 0 checks that the walk ends only at a year boundary.
int years_walked(const std::string& term) {
    Policy p;
    p.reset(texts_with({{AssumptionBox::Term, term}}), uk);
    int steps = 0;
    for (std::size_t i = 0; !p.available().empty(); i = (i + 1) % all_steps.size(), ++steps)
        p.run(all_steps[i]);
    EXPECT_EQ(steps % 8, 0);
    return p.state().YEAR;
}

TEST(StepOrder, TermDecidesTheNumberOfPremiums) {
    EXPECT_EQ(years_walked("5"), 5);
    EXPECT_EQ(years_walked("1"), 1);
    // A term of zero or below still runs one full year.
    EXPECT_EQ(years_walked("0"), 1); // the first year always runs in full
    EXPECT_EQ(years_walked("-3"), 1);
    // A "$" prefix is read as hexadecimal here, so "$10" gives sixteen years.
    EXPECT_EQ(years_walked("$10"), 16);
}

// A failed Reset changes nothing at all: not the year, the premiums paid,
// any assumption, the funds or the available step.
TEST(Reset, InvalidTextChangesNothing) {
    Policy p;
    p.reset(texts_with({{AssumptionBox::Premiums, "2000"}}), uk);
    p.payPremium();
    p.allocateUnits();
    // The copy is taken two steps into year 1 with a 2000 premium, so a failed reset would show in
    // the year, the funds or the available step.
    const Policy before = p;
    const NumberSettings comma{.decimal_separator = ',', .thousands_separator = '.'};
    try {
        // Under comma settings the default text "0.5" cannot be parsed, and the message quotes the
        // box text as given.
        p.reset(default_assumption_texts(), comma); // "0.5" is not a number here
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"0.5\" is an invalid float");
    }
    EXPECT_TRUE(same_policy(p, before));

    // Term must be an integer text, so "5.0" is refused. An empty Age box is refused too.
    EXPECT_THROW(p.reset(texts_with({{AssumptionBox::Term, "5.0"}}), uk), ConversionError);
    EXPECT_THROW(p.reset(texts_with({{AssumptionBox::Age, ""}}), uk), ConversionError);
    EXPECT_TRUE(same_policy(p, before));
}

// Three boxes are invalid here, and only Allocation2's "1,5" is reported, so it is read before
// Term and Age.
TEST(Reset, FirstInvalidBoxInReadingOrderIsReported) {
    Policy p;
    try {
        p.reset(texts_with({{AssumptionBox::Age, "x"},
                            {AssumptionBox::Term, " 5 "},
                            {AssumptionBox::Allocation2, "1,5"}}),
                uk);
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"1,5\" is an invalid float");
    }
}

// Reset in the middle of a year starts the new policy at its first premium
// only; the step that was pending is no longer available.
TEST(Reset, MidYearLeavesOnlyPayPremium) {
    // The pending Invest is dropped and the year and funds go back to zero. The first premium paid
    // is the new 200, with nothing carried from the old policy.
    Policy p;
    p.reset(default_assumption_texts(), uk);
    p.payPremium();
    p.allocateUnits();
    p.buyUnits();
    p.reset(texts_with({{AssumptionBox::Premiums, "200"}}), uk);
    EXPECT_EQ(p.available(), StepSet::of(Step::PayPremium));
    EXPECT_THROW(p.invest(), StepNotAvailable);
    EXPECT_EQ(p.state().YEAR, 0);
    EXPECT_EQ(p.state().UNIT_FUND, 0);
    EXPECT_EQ(p.payPremium().premiums_paid, 200);
}

// One step fault: the texts that cause it, the year and step at which it appears, and the exact
// message expected.
struct FaultCase {
    std::string name;
    AssumptionTexts texts;
    int year;  // the year in which it fails
    Step step; // the step that fails
    std::string message;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class StepFault : public ::testing::TestWithParam<FaultCase> {};

// Walks to the failing step, checks its message and that it changed nothing,
// and that the same step fails again the same way.
TEST_P(StepFault, ChangesNothing) {
    const FaultCase& c = GetParam();
    Policy p;
    p.reset(c.texts, uk);
    // Runs steps in cycle order until the target year and step come round. Because YEAR rises at
    // PayPremium, year 1 covers the first eight steps. The ASSERT turns a walk that ends without
    // the fault into a failure instead of a throw from an unavailable step.
    for (std::size_t i = 0;; i = (i + 1) % all_steps.size()) {
        const Step step = all_steps[i];
        ASSERT_FALSE(p.available().empty()) << "the walk ended without the fault";
        if (p.state().YEAR == c.year && step == c.step) {
            const Policy before = p;
            // Two attempts: the fault must repeat with the same message, and each attempt must
            // leave the policy untouched.
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    p.run(step);
                    FAIL() << "no fault";
                } catch (const PolicyError& e) {
                    EXPECT_EQ(std::string(e.what()), c.message);
                }
                EXPECT_TRUE(same_policy(p, before));
            }
            return;
        }
        p.run(step);
    }
}

using B = AssumptionBox;
// These message texts are shared by the FaultCase and StopCase expectations.
const std::string overflow = "Floating point overflow";
const std::string invalid = "Invalid floating point operation";
const std::string by_zero = "Floating point division by zero";

// The expense cases fault only in year 2 or later, so the first year's expenses do not use
// IncreaseE. A growth of 1e300 overflows only by year 4. "9223372036854775808" is 2^63, one past
// the int64 range, so the age cannot be truncated to an integer.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, StepFault,
    ::testing::Values(
        FaultCase{
            "PremiumsPaidOverflow",
            texts_with({{B::Premiums, "1e308"}, {B::Allocation1, "0"}, {B::Allocation2, "0"}}), 1,
            Step::PayPremium, overflow},
        FaultCase{"AllocationOverflow", texts_with({{B::Allocation1, "1e306"}}), 1,
                  Step::AllocateUnits, overflow},
        FaultCase{"NoAllocationOfInfinitePremium",
                  texts_with({{B::Premiums, "inf"}, {B::Allocation1, "0"}}), 1, Step::AllocateUnits,
                  invalid},
        FaultCase{"InfiniteAllocationLeavesNothing", texts_with({{B::Premiums, "inf"}}), 1,
                  Step::AllocateUnits, invalid},
        FaultCase{"SpreadOfInfiniteUnits",
                  texts_with({{B::Allocation1, "inf"}, {B::BoSpread, "0"}}), 1, Step::BuyUnits,
                  invalid},
        FaultCase{"UnitFundRollsToInfinity", texts_with({{B::UnitI, "1e306"}, {B::Amc, "0"}}), 1,
                  Step::RollOneYear, overflow},
        FaultCase{"ChargeOnInfiniteFund", texts_with({{B::UnitI, "inf"}}), 1, Step::PayAmc,
                  invalid},
        FaultCase{"ExpensesLogOfZero", texts_with({{B::IncreaseE, "-1"}}), 2, Step::PayExpenses,
                  by_zero},
        FaultCase{"ExpensesLogOfNegative", texts_with({{B::IncreaseE, "-1.5"}}), 2,
                  Step::PayExpenses, invalid},
        FaultCase{"ExpensesInfiniteGrowthInYearTwo", texts_with({{B::IncreaseE, "inf"}}), 2,
                  Step::PayExpenses, invalid},
        FaultCase{"ExpensesExponentialOverflow", texts_with({{B::IncreaseE, "1e300"}}), 4,
                  Step::PayExpenses, overflow},
        FaultCase{"SumAtRiskNotANumber", texts_with({{B::Sa, "nan"}}), 1, Step::DeathBenefit,
                  invalid},
        FaultCase{"AgeNotANumber", texts_with({{B::Age, "nan"}}), 1, Step::DeathBenefit, invalid},
        FaultCase{"AgeInfinite", texts_with({{B::Age, "-inf"}}), 1, Step::DeathBenefit, invalid},
        FaultCase{"AgeTooLargeToTruncate", texts_with({{B::Age, "9223372036854775808"}}), 1,
                  Step::DeathBenefit, invalid}));

// Age 98 reaches index 101 in year 4, since the index is AGE + YEAR - 1 (98 + 3).
// 9223372036854774784 is the largest double below 2^63: it truncates without fault and then misses
// the table.
INSTANTIATE_TEST_SUITE_P(
    Mortality, StepFault,
    ::testing::Values(
        FaultCase{"PastTheTable", texts_with({{B::Age, "98"}}), 4, Step::DeathBenefit,
                  "No mortality rate for age 101; the table covers ages 0 to 100"},
        FaultCase{"NegativeAge", texts_with({{B::Age, "-5"}}), 1, Step::DeathBenefit,
                  "No mortality rate for age -5; the table covers ages 0 to 100"},
        FaultCase{"LargestTruncatedAge", texts_with({{B::Age, "9223372036854774784"}}), 1,
                  Step::DeathBenefit,
                  "No mortality rate for age 9223372036854774784; the table covers ages 0 to 100"},
        FaultCase{
            "MostNegativeTruncatedAge", texts_with({{B::Age, "-9223372036854774784"}}), 1,
            Step::DeathBenefit,
            "No mortality rate for age -9223372036854774784; the table covers ages 0 to 100"}));

// The walker stops at the step that failed, or at Reset, with the fault of
// each kind and its message.
struct StopCase {
    // An empty step means the walker stopped at Reset, before any step ran.
    std::string name;
    AssumptionTexts texts;
    std::optional<Step> step;
    Fault fault;
    std::string message;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkStop : public ::testing::TestWithParam<StopCase> {};

// A callback that does nothing: only the failure the walker returns is checked.
TEST_P(WalkStop, GivesTheStepTheFaultAndTheMessage) {
    const StopCase& c = GetParam();
    const auto failure =
        walk_policy_steps(c.texts, uk, [](Step, const StepResult&, const Policy&) {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, c.step);
    EXPECT_EQ(failure->fault, c.fault);
    EXPECT_EQ(failure->message, c.message);
}

// One case per Fault kind. The two conversion faults come from Reset, so they carry no step.
INSTANTIATE_TEST_SUITE_P(
    EachFault, WalkStop,
    ::testing::Values(
        StopCase{"InvalidFloat", texts_with({{B::Sa, "abc"}}), std::nullopt, Fault::InvalidFloat,
                 "\"abc\" is an invalid float"},
        StopCase{"InvalidInteger", texts_with({{B::Term, "5.0"}}), std::nullopt,
                 Fault::InvalidInteger, "\"5.0\" is an invalid integer"},
        StopCase{"Overflow",
                 texts_with({{B::Premiums, "1e308"}, {B::Allocation1, "0"}, {B::Allocation2, "0"}}),
                 Step::PayPremium, Fault::Overflow, overflow},
        StopCase{"DivisionByZero", texts_with({{B::IncreaseE, "-1"}}), Step::PayExpenses,
                 Fault::DivisionByZero, by_zero},
        StopCase{"InvalidOperation", texts_with({{B::IncreaseE, "-1.5"}}), Step::PayExpenses,
                 Fault::InvalidOperation, invalid},
        StopCase{"NoMortalityRate", texts_with({{B::Age, "98"}}), Step::DeathBenefit,
                 Fault::NoMortalityRate,
                 "No mortality rate for age 101; the table covers ages 0 to 100"}));

// Amounts that only carry an infinity or a NaN along raise nothing.
TEST(Walk, InfinitiesAreCarriedAlong) {
    // The text "1e400" parses to infinity. Adding it to premiums paid gives infinity without a
    // fault.
    Policy p;
    p.reset(texts_with({{B::Premiums, "1e400"}}), uk);
    EXPECT_EQ(p.payPremium().premiums_paid, INFINITY);
    EXPECT_THROW(p.allocateUnits(), FloatingPointError); // inf - 0.5 x inf

    // Twelve steps run year 1 in full plus year 2's first four steps. That leaves year 2's
    // PayExpenses next, where the NaN renewal expense flows into expenses and the sterling fund
    // without a fault.
    p.reset(texts_with({{B::RenewalE, "nan"}, {B::Term, "2"}}), uk);
    for (std::size_t i = 0; i < 12; ++i)
        p.run(all_steps[i % all_steps.size()]);
    EXPECT_TRUE(std::isnan(p.payExpenses().expenses));
    EXPECT_TRUE(std::isnan(p.state().STERLING_FUND));
}

// Seven steps bring year 1 to DeathBenefit. With a sum assured of 100, the sum at risk stops at
// zero rather than going negative, and the sterling fund keeps its value.
TEST(Walk, DeathBenefitEdges) {
    Policy p;
    // A unit fund above the sum assured costs nothing.
    p.reset(texts_with({{B::Sa, "100"}}), uk);
    for (std::size_t i = 0; i < 7; ++i)
        p.run(all_steps[i]);
    const double sterling = p.state().STERLING_FUND;
    const DeathBenefitPaid death = p.deathBenefit();
    EXPECT_EQ(death.sum_at_risk, 0);
    EXPECT_EQ(death.death_benefit, 0);
    EXPECT_EQ(p.state().STERLING_FUND, sterling);

    // A zero charge leaves both funds as they were.
    p.reset(texts_with({{B::Amc, "0"}}), uk);
    // Six steps bring year 1 to PayAmc, so the funds after the roll can be compared with the funds
    // after a zero charge.
    for (std::size_t i = 0; i < 6; ++i)
        p.run(all_steps[i]);
    const PolicyState rolled = p.state();
    const AmcPaid amc = p.payAmc();
    EXPECT_EQ(amc.amc_cash, 0);
    EXPECT_EQ(p.state().UNIT_FUND, rolled.UNIT_FUND);
    EXPECT_EQ(p.state().STERLING_FUND, rolled.STERLING_FUND);

    // A fractional age is truncated: 60.7 uses the rate at 60.
    p.reset(texts_with({{B::Age, "60.7"}}), uk);
    for (std::size_t i = 0; i < 7; ++i)
        p.run(all_steps[i]);
    EXPECT_EQ(p.deathBenefit().age_index, 60);
}

} // namespace
} // namespace unitfund
