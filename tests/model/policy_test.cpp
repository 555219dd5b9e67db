#include "model/policy.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/errors.h"

namespace unitfund {
namespace {

const NumberSettings uk{}; // "." and ","

// The value as printed to ten significant digits.
::testing::AssertionResult ten_digits(double expected, double actual) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 9);
    if (std::fabs(actual - expected) <= 0.5 * unit * (1 + 1e-9))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << expected << " to ten digits, got " << std::to_string(actual);
}

AssumptionTexts texts_with(std::initializer_list<std::pair<AssumptionBox, std::string>> changes) {
    AssumptionTexts texts = default_assumption_texts();
    for (const auto& [box, text] : changes)
        texts[static_cast<std::size_t>(box)] = text;
    return texts;
}

// Every field of a policy, bit for bit (NaN equals NaN, -0 differs from +0).
std::vector<std::uint64_t> bits_of(const Policy& p) {
    const Assumptions& a = p.assumptions();
    const PolicyState& s = p.state();
    std::vector<std::uint64_t> bits;
    for (const double d :
         {a.PREMIUMS, a.ALLOCATION1, a.ALLOCATION2, a.BO_SPREAD, a.AMC, a.UNIT_I, a.STERLING_I,
          a.INITIAL_E, a.RENEWAL_E, a.INCREASE_E, a.SA, a.AGE, s.PREMIUMS_PAID, s.UNIT_FUND,
          s.STERLING_FUND, s.ACTUAL_PREMIUM, s.ACTUAL_ALLOCATION, s.BID_PRICE})
        bits.push_back(std::bit_cast<std::uint64_t>(d));
    for (const double q : a.Q)
        bits.push_back(std::bit_cast<std::uint64_t>(q));
    bits.push_back(static_cast<std::uint32_t>(a.TERM));
    bits.push_back(static_cast<std::uint32_t>(s.YEAR));
    for (const Step step : all_steps)
        bits.push_back(p.available().contains(step));
    return bits;
}

// Runs one step, whichever it is.
void run(Policy& p, Step step) {
    switch (step) {
    case Step::PayPremium:
        p.payPremium();
        break;
    case Step::AllocateUnits:
        p.allocateUnits();
        break;
    case Step::BuyUnits:
        p.buyUnits();
        break;
    case Step::Invest:
        p.invest();
        break;
    case Step::PayExpenses:
        p.payExpenses();
        break;
    case Step::RollOneYear:
        p.rollOneYear();
        break;
    case Step::PayAmc:
        p.payAmc();
        break;
    case Step::DeathBenefit:
        p.deathBenefit();
        break;
    }
}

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
    for (const double q : a.Q)
        EXPECT_EQ(q, 0.01);
    EXPECT_EQ(p.state().YEAR, 0);
    EXPECT_EQ(p.state().UNIT_FUND, 0);
    EXPECT_EQ(p.state().STERLING_FUND, 0);
    EXPECT_EQ(p.state().PREMIUMS_PAID, 0);
    EXPECT_EQ(p.available(), StepSet::of(Step::PayPremium));

    Policy twice;
    twice.reset(default_assumption_texts(), uk);
    twice.reset(default_assumption_texts(), uk);
    EXPECT_EQ(bits_of(twice), bits_of(p));
}

struct YearRow {
    double allocation, bid, unit_invested, sterling_invested, expenses, unit_rolled,
        sterling_rolled, charge, death, unit_end, sterling_end;
};

// The default policy, year by year.
const YearRow default_walk[] = {
    {500, 475, 475, 525, 150, 508.25, 382.5, 5.0825, 44.968325, 503.1675, 342.614175},
    {990, 940.5, 1443.6675, 402.114175, 30, 1544.724225, 379.5564585, 15.44724225, 34.70723017,
     1529.276983, 360.2964706},
    {990, 940.5, 2469.776983, 419.7964706, 31.5, 2642.661372, 396.0624, 26.42661372, 23.83765242,
     2616.234758, 398.6513613},
    {990, 940.5, 3556.734758, 458.1513613, 33.075, 3805.706191, 433.5778885, 38.05706191,
     12.32350871, 3767.649129, 459.3114417},
    {990, 940.5, 4708.149129, 518.8114417, 34.72875, 5037.719568, 493.7643455, 50.37719568,
     0.1265762769, 4987.342372, 544.0149649},
};

TEST(Walk, DefaultPolicyYearByYear) {
    Policy p;
    p.reset(default_assumption_texts(), uk);
    for (int y = 0; y < 5; ++y) {
        SCOPED_TRACE("year " + std::to_string(y + 1));
        const YearRow& row = default_walk[y];
        const PremiumPaid premium = p.payPremium();
        EXPECT_EQ(premium.premium, 1000);
        EXPECT_EQ(premium.year, y + 1);
        EXPECT_EQ(premium.premiums_paid, 1000.0 * (y + 1));
        EXPECT_EQ(p.state().PREMIUMS_PAID, 1000.0 * (y + 1));

        const UnitsAllocated allocated = p.allocateUnits();
        EXPECT_EQ(allocated.allocation, row.allocation);
        EXPECT_TRUE(ten_digits(y == 0 ? 500 : 10, allocated.non_allocation));

        const UnitsBought bought = p.buyUnits();
        EXPECT_TRUE(ten_digits(row.bid, bought.bid_value));
        EXPECT_TRUE(ten_digits(y == 0 ? 25 : 49.5, bought.spread));

        const Invested invested = p.invest();
        EXPECT_TRUE(ten_digits(row.unit_invested, invested.unit_after));
        EXPECT_TRUE(ten_digits(row.sterling_invested, invested.sterling_after));

        const ExpensesPaid expenses = p.payExpenses();
        EXPECT_TRUE(ten_digits(row.expenses, expenses.expenses));

        const YearRolled rolled = p.rollOneYear();
        EXPECT_TRUE(ten_digits(row.unit_rolled, rolled.unit_after));
        EXPECT_TRUE(ten_digits(row.sterling_rolled, rolled.sterling_after));

        const AmcPaid amc = p.payAmc();
        EXPECT_TRUE(ten_digits(row.charge, amc.amc_cash));

        const DeathBenefitPaid death = p.deathBenefit();
        EXPECT_TRUE(ten_digits(row.death, death.death_benefit));
        EXPECT_EQ(death.age_index, 60 + y);
        EXPECT_EQ(death.term_complete, y == 4);
        EXPECT_TRUE(ten_digits(row.unit_end, p.state().UNIT_FUND));
        EXPECT_TRUE(ten_digits(row.sterling_end, p.state().STERLING_FUND));
        EXPECT_EQ(death.sterling_after, p.state().STERLING_FUND);
    }
    // The exact binary64 results where the arithmetic is exact.
    EXPECT_EQ(p.state().PREMIUMS_PAID, 5000);
    EXPECT_EQ(p.state().YEAR, 5);
    EXPECT_TRUE(p.available().empty());
}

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
    Policy p;
    for (const Step step : all_steps)
        EXPECT_THROW(run(p, step), StepNotAvailable) << step_caption(step);
    p.reset(default_assumption_texts(), uk);
    for (const Step step : all_steps) {
        EXPECT_EQ(p.available(), StepSet::of(step));
        for (const Step other : all_steps) {
            if (other == step)
                continue;
            const auto before = bits_of(p);
            EXPECT_THROW(run(p, other), StepNotAvailable) << step_caption(other);
            EXPECT_EQ(bits_of(p), before);
        }
        run(p, step);
    }
    EXPECT_EQ(p.available(), StepSet::of(Step::PayPremium));
}

int years_walked(const std::string& term) {
    Policy p;
    p.reset(texts_with({{AssumptionBox::Term, term}}), uk);
    int steps = 0;
    for (std::size_t i = 0; !p.available().empty(); i = (i + 1) % all_steps.size(), ++steps)
        run(p, all_steps[i]);
    EXPECT_EQ(steps % 8, 0);
    return p.state().YEAR;
}

TEST(StepOrder, TermDecidesTheNumberOfPremiums) {
    EXPECT_EQ(years_walked("5"), 5);
    EXPECT_EQ(years_walked("1"), 1);
    EXPECT_EQ(years_walked("0"), 1); // the first year always runs in full
    EXPECT_EQ(years_walked("-3"), 1);
    EXPECT_EQ(years_walked("$10"), 16);
}

// A failed Reset changes nothing at all: not the year, the premiums paid,
// any assumption, the funds or the available step.
TEST(Reset, InvalidTextChangesNothing) {
    Policy p;
    p.reset(texts_with({{AssumptionBox::Premiums, "2000"}}), uk);
    p.payPremium();
    p.allocateUnits();
    const auto before = bits_of(p);
    const NumberSettings comma{.decimal_separator = ',', .thousands_separator = '.'};
    try {
        p.reset(default_assumption_texts(), comma); // "0.5" is not a number here
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"0.5\" is an invalid float");
    }
    EXPECT_EQ(bits_of(p), before);

    EXPECT_THROW(p.reset(texts_with({{AssumptionBox::Term, "5.0"}}), uk), ConversionError);
    EXPECT_THROW(p.reset(texts_with({{AssumptionBox::Age, ""}}), uk), ConversionError);
    EXPECT_EQ(bits_of(p), before);
}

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

struct FaultCase {
    std::string name;
    AssumptionTexts texts;
    int year;  // the year in which it fails
    Step step; // the step that fails
    std::string message;
};

class StepFault : public ::testing::TestWithParam<FaultCase> {};

// Walks to the failing step, checks its message and that it changed nothing,
// and that the same step fails again the same way.
TEST_P(StepFault, ChangesNothing) {
    const FaultCase& c = GetParam();
    Policy p;
    p.reset(c.texts, uk);
    for (std::size_t i = 0;; i = (i + 1) % all_steps.size()) {
        const Step step = all_steps[i];
        ASSERT_FALSE(p.available().empty()) << "the walk ended without the fault";
        if (p.state().YEAR == c.year && step == c.step) {
            const auto before = bits_of(p);
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    run(p, step);
                    FAIL() << "no fault";
                } catch (const PolicyError& e) {
                    EXPECT_EQ(std::string(e.what()), c.message);
                }
                EXPECT_EQ(bits_of(p), before);
            }
            return;
        }
        run(p, step);
    }
}

using B = AssumptionBox;
const std::string overflow = "Floating point overflow";
const std::string invalid = "Invalid floating point operation";
const std::string by_zero = "Floating point division by zero";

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
                  Step::DeathBenefit, invalid}),
    [](const auto& info) { return info.param.name; });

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
        FaultCase{"MostNegativeTruncatedAge", texts_with({{B::Age, "-9223372036854774784"}}), 1,
                  Step::DeathBenefit,
                  "No mortality rate for age -9223372036854774784; the table covers ages 0 to 100"}),
    [](const auto& info) { return info.param.name; });

// Amounts that only carry an infinity or a NaN along raise nothing.
TEST(Walk, InfinitiesAreCarriedAlong) {
    Policy p;
    p.reset(texts_with({{B::Premiums, "1e400"}}), uk);
    EXPECT_EQ(p.payPremium().premiums_paid, INFINITY);
    EXPECT_THROW(p.allocateUnits(), FloatingPointError); // inf - 0.5 x inf

    p.reset(texts_with({{B::RenewalE, "nan"}, {B::Term, "2"}}), uk);
    for (int i = 0; i < 12; ++i)
        run(p, all_steps[i % 8]);
    EXPECT_TRUE(std::isnan(p.payExpenses().expenses));
    EXPECT_TRUE(std::isnan(p.state().STERLING_FUND));
}

TEST(Walk, DeathBenefitEdges) {
    Policy p;
    // A unit fund above the sum assured costs nothing.
    p.reset(texts_with({{B::Sa, "100"}}), uk);
    for (int i = 0; i < 7; ++i)
        run(p, all_steps[i]);
    const double sterling = p.state().STERLING_FUND;
    const DeathBenefitPaid death = p.deathBenefit();
    EXPECT_EQ(death.sum_at_risk, 0);
    EXPECT_EQ(death.death_benefit, 0);
    EXPECT_EQ(p.state().STERLING_FUND, sterling);

    // A zero charge leaves both funds as they were.
    p.reset(texts_with({{B::Amc, "0"}}), uk);
    for (int i = 0; i < 6; ++i)
        run(p, all_steps[i]);
    const PolicyState rolled = p.state();
    const AmcPaid amc = p.payAmc();
    EXPECT_EQ(amc.amc_cash, 0);
    EXPECT_EQ(p.state().UNIT_FUND, rolled.UNIT_FUND);
    EXPECT_EQ(p.state().STERLING_FUND, rolled.STERLING_FUND);

    // A fractional age is truncated: 60.7 uses the rate at 60.
    p.reset(texts_with({{B::Age, "60.7"}}), uk);
    for (int i = 0; i < 7; ++i)
        run(p, all_steps[i]);
    EXPECT_EQ(p.deathBenefit().age_index, 60);
}

} // namespace
} // namespace unitfund
