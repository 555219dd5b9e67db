/*
 * Checks that each Basis item changes the figure it should, in the year it should, by walking a
 * plain policy through walk_policy_steps and recording every step's result with the year it ran
 * in. Each parameterized case adds one item, and sometimes a few box texts, to a plain two-year
 * policy, then compares one figure picked from the record with a value worked by hand. Two further
 * tests check the step order when the AMC is taken at the start, and that in-force withdrawals
 * plus deaths above 1 stop the walk with an invalid-basis failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/basis.h"
#include "model/errors.h"
#include "model/policy.h"
#include "model/walk.h"
#include "support/case_names.h"
#include "support/texts_with.h"

namespace unitfund {
namespace {

using B = AssumptionBox;
using testing_support::texts_with;

// Each step a walk ran, in order, with the year it ran in.
struct Ran {
    // The policy's YEAR as read inside the callback, at the moment the step's result is reported.
    std::int32_t year;
    StepResult result;
};

// Runs the whole walk with default number settings; any failure fails the test, but the steps
// reported before it are still returned.
std::vector<Ran> walk(const AssumptionTexts& texts, const Basis& basis) {
    std::vector<Ran> ran;
    const std::optional<WalkFailure> failure = walk_policy_steps(
        texts, NumberSettings{},
        [&](Step, const StepResult& result, const Policy& policy) {
            ran.push_back({policy.state().YEAR, result});
        },
        basis);
    // googletest evaluates the streamed message only when the check fails, so failure is
    // dereferenced only when it holds a value.
    EXPECT_FALSE(failure) << failure->message;
    return ran;
}

// What one step showed in a year.
template <typename Result> Result shown(const std::vector<Ran>& ran, std::int32_t year) {
    for (const Ran& r : ran)
        if (const auto* result = std::get_if<Result>(&r.result); result && r.year == year)
            return *result;
    ADD_FAILURE() << "no such step in year " << year;
    return {};
}

// A plain two-year policy that moves nothing but what the case adds:
// premium 1000 all allocated at no spread, no charge, no growth, no
// interest, no expenses, no sum assured, q = 0.01 at every age.
AssumptionTexts plain_texts(std::vector<std::pair<AssumptionBox, std::string>> changes = {}) {
    std::vector<std::pair<AssumptionBox, std::string>> all = {
        {B::Premiums, "1000"}, {B::BoSpread, "0"}, {B::Amc, "0"}, {B::UnitI, "0"},
        {B::SterlingI, "0"},   {B::Term, "2"},     {B::Sa, "0"},  {B::Age, "60"}};
    // Each case's boxes go after the plain ones, so texts_with sees them last.
    all.insert(all.end(), changes.begin(), changes.end());
    return texts_with(all);
}
// Every premium is fully allocated, there are no expenses and q is 0.01 at every age; as the fund
// charge cases show, a list with one value applies in each year.
Basis plain_basis() {
    Basis basis;
    basis.allocations = {1};
    basis.expenses = {0};
    basis.mortality.all_ages = 0.01;
    return basis;
}

// One basis item, the figure it changes where it happens, and that figure
// worked by hand.
struct ItemCase {
    // boxes adds box texts, item changes the plain basis, and figure picks the result to compare
    // with expected.
    const char* name;
    std::vector<std::pair<AssumptionBox, std::string>> boxes;
    std::function<void(Basis&)> item;
    std::function<double(const std::vector<Ran>&)> figure;
    double expected;
};
class BasisItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(BasisItem, ChangesItsFigureWhereItHappens) {
    const ItemCase& c = GetParam();
    Basis basis = plain_basis();
    c.item(basis);
    const std::vector<Ran> ran = walk(plain_texts(c.boxes), basis);
    // EXPECT_DOUBLE_EQ allows a few ulps, so the hand-worked expressions need not round in the
    // same order as the walk.
    EXPECT_DOUBLE_EQ(c.figure(ran), c.expected);
}

// Makes a figure picker for the Invested step's unit_after in the given year.
const auto unit_after_invest = [](std::int32_t year) {
    return [year](const std::vector<Ran>& ran) { return shown<Invested>(ran, year).unit_after; };
};

INSTANTIATE_TEST_SUITE_P(
    Items, BasisItem,
    ::testing::Values(
        // Premiums 500 then none: year 2 invests nothing, and the fund stays 500.
        ItemCase{"SinglePremiumPaysNothingLater",
                 {},
                 [](Basis& b) {
                     // 500 in year 1 and 0 in year 2, so the year-2 premium is 0 and, with nothing
                     // growing, the fund holds only year 1's 500.
                     b.premiums = {500, 0};
                 },
                 [](const std::vector<Ran>& r) {
                     return shown<PremiumPaid>(r, 2).premium + shown<Invested>(r, 2).unit_after;
                 },
                 0 + 500},
        ItemCase{"SinglePremiumIsAllThatIsPaid",
                 {},
                 [](Basis& b) {
                     // Year 1's 500 plus year 2's 0 gives 500 paid by year 2.
                     b.premiums = {500, 0};
                 },
                 [](const std::vector<Ran>& r) { return shown<PremiumPaid>(r, 2).premiums_paid; },
                 500},
        // 1000 - 20 in year 1; 980 + 1000 - 20 in year 2.
        ItemCase{"FundChargeLeavesTheFund",
                 {},
                 [](Basis& b) { b.fund_charges = {20}; },
                 unit_after_invest(2),
                 1960},
        ItemCase{"FundChargeGoesToTheSterlingFund",
                 {},
                 [](Basis& b) { b.fund_charges = {20}; },
                 [](const std::vector<Ran>& r) { return shown<Invested>(r, 1).sterling_after; },
                 20},
        // 0.005 x (10000 - 1000) = 45.
        ItemCase{"CoverChargeOnTheSumAtRisk",
                 {{B::Sa, "10000"}},
                 [](Basis& b) { b.cover_charges = {0.005}; },
                 [](const std::vector<Ran>& r) { return shown<Invested>(r, 1).cover_charge; },
                 45},
        // 0.005 x (10000 - (1000 - 100)) = 45.5: the fund after the fund charge.
        ItemCase{"CoverChargeAfterTheFundCharge",
                 {{B::Sa, "10000"}},
                 [](Basis& b) {
                     // 10000 - 900 = 9100 is at risk, and 0.005 x 9100 = 45.5, leaving 900 - 45.5
                     // = 854.5 in units.
                     b.fund_charges = {100};
                     b.cover_charges = {0.005};
                 },
                 unit_after_invest(1),
                 1000 - 100 - 45.5},
        // 45 / 1.06: discounted a year at the fund's credited rate.
        ItemCase{"CoverChargeDiscounted",
                 {{B::Sa, "10000"}},
                 [](Basis& b) {
                     // 45 / 1.06 is about 42.45.
                     b.cover_charges = {0.005};
                     b.cover_charge_discounted = true;
                     b.unit_i = {0.06};
                 },
                 [](const std::vector<Ran>& r) { return shown<Invested>(r, 1).cover_charge; },
                 45 / 1.06},
        // With the sum assured on top of the fund, the whole sum is at risk.
        ItemCase{"CoverChargeWithSumPlusFund",
                 {{B::Sa, "10000"}},
                 [](Basis& b) {
                     // 0.005 x 10000 = 50, against 45 when only the sum less the fund is at risk.
                     b.cover_charges = {0.005};
                     b.death_benefit = DeathBenefitForm::SumPlusFund;
                 },
                 [](const std::vector<Ran>& r) { return shown<Invested>(r, 1).cover_charge; },
                 50},
        // Year 2's rate on 990 + 1000.
        ItemCase{"AmcByYear",
                 {},
                 [](Basis& b) {
                     // Year 1 takes 0.01 x 1000 = 10, leaving 990; year 2's 0.02 then applies to
                     // 990 + 1000 = 1990, giving 39.8.
                     b.amc = {0.01, 0.02};
                 },
                 [](const std::vector<Ran>& r) { return shown<AmcPaid>(r, 2).amc_cash; },
                 0.02 * 1990},
        // Taken before the growth: (1000 - 10) x 1.1, not 1000 x 1.1 x 0.99.
        ItemCase{"AmcAtTheStartIsTakenBeforeTheGrowth",
                 {{B::Amc, "0.01"}, {B::UnitI, "0.1"}},
                 [](Basis& b) { b.amc_taken = AmcTaken::Start; },
                 [](const std::vector<Ran>& r) { return shown<YearRolled>(r, 1).unit_after; },
                 990 * 1.1},
        ItemCase{"CommissionIsARateOfThePremium",
                 {},
                 [](Basis& b) {
                     // Rates by year: 0.5 x 1000 = 500 in year 1 and 0.025 x 1000 = 25 in year 2.
                     b.commission = {0.5, 0.025};
                 },
                 [](const std::vector<Ran>& r) {
                     return shown<ExpensesPaid>(r, 1).commission +
                            shown<ExpensesPaid>(r, 2).commission;
                 },
                 500 + 25},
        ItemCase{"CommissionLeavesTheSterlingFund",
                 {},
                 [](Basis& b) { b.commission = {0.5}; },
                 [](const std::vector<Ran>& r) { return shown<ExpensesPaid>(r, 1).sterling_after; },
                 -500},
        // 1 % of the fund once the premium is in, before the fund charge:
        // 1000 in year 1, 980 + 1000 in year 2.
        ItemCase{"FundExpensesOnTheFundBeforeAnyCharge",
                 {},
                 [](Basis& b) {
                     // The expected value is taken on 1000 and 1980 rather than 980 and 1960,
                     // which is what shows the expense comes before the 20 charge.
                     b.fund_expenses = {0.01};
                     b.fund_charges = {20};
                 },
                 [](const std::vector<Ran>& r) {
                     return shown<ExpensesPaid>(r, 1).fund_expenses +
                            shown<ExpensesPaid>(r, 2).fund_expenses;
                 },
                 10 + 19.8},
        // (1000 x 1.1 + 1000) x 0.95.
        ItemCase{"UnitReturnByYear",
                 {},
                 [](Basis& b) {
                     // 1000 x 1.1 = 1100, plus year 2's 1000 gives 2100, and 2100 x 0.95 = 1995.
                     b.unit_i = {0.1, -0.05};
                 },
                 [](const std::vector<Ran>& r) { return shown<YearRolled>(r, 2).unit_after; },
                 1995},
        // The fund is credited 5 %; the insurer's assets earn 8 %.
        ItemCase{"EarnedInterestBeyondTheFundsReturn",
                 {{B::UnitI, "0.05"}},
                 [](Basis& b) { b.earned_i = 0.08; },
                 [](const std::vector<Ran>& r) { return shown<YearRolled>(r, 1).sterling_after; },
                 (0.08 - 0.05) * 1000},
        // (5000 - 1000 + 100) x 0.01.
        ItemCase{
            "DeathExpenseOnEachDeath",
            {{B::Sa, "5000"}},
            [](Basis& b) { b.death_expense = 100; },
            [](const std::vector<Ran>& r) { return shown<DeathBenefitPaid>(r, 1).death_benefit; },
            41},
        // 110 % of the fund: 1100 paid on death, 100 beyond the units.
        ItemCase{
            "FundMultipleAboveTheSumAssured",
            {},
            [](Basis& b) { b.fund_multiple = {1.1}; },
            [](const std::vector<Ran>& r) { return shown<DeathBenefitPaid>(r, 1).sum_at_risk; },
            1100.0 - 1000},
        ItemCase{
            "SumAssuredAboveTheFundMultiple",
            {{B::Sa, "5000"}},
            [](Basis& b) { b.fund_multiple = {1.1}; },
            [](const std::vector<Ran>& r) { return shown<DeathBenefitPaid>(r, 1).sum_at_risk; },
            4000},
        // Fund 2000 at maturity, made up to 2500 for the 0.99 who survive.
        ItemCase{
            "MaturityGuaranteeForTheSurvivors",
            {},
            [](Basis& b) { b.maturity_guarantee = 2500; },
            [](const std::vector<Ran>& r) { return shown<DeathBenefitPaid>(r, 2).maturity_cost; },
            0.99 * 500},
        ItemCase{
            "MaturityGuaranteeBelowTheFundCostsNothing",
            {},
            [](Basis& b) { b.maturity_guarantee = 1500; },
            [](const std::vector<Ran>& r) { return shown<DeathBenefitPaid>(r, 2).maturity_cost; },
            0},
        ItemCase{
            "MaturityGuaranteeOnlyAtMaturity",
            {},
            [](Basis& b) { b.maturity_guarantee = 2500; },
            [](const std::vector<Ran>& r) { return shown<DeathBenefitPaid>(r, 1).maturity_cost; },
            0},
        // Amounts by year: 50 off the bid value in year 1, 20 in year 2.
        ItemCase{"SurrenderPenaltyByYear",
                 {{B::Term, "3"}},
                 [](Basis& b) {
                     b.withdrawals = {0.1, 0.1};
                     b.penalty = {SurrenderPenalty::Kind::Amount, 0, {50, 20}};
                 },
                 [](const std::vector<Ran>& r) {
                     // The expected figure is the two penalty amounts themselves, 50 + 20, not
                     // scaled by the 0.1 who withdraw.
                     return shown<DeathBenefitPaid>(r, 1).surrender_kept +
                            shown<DeathBenefitPaid>(r, 2).surrender_kept;
                 },
                 50 + 20}),
    testing_support::by_case_name);

// With amc_taken Start, PayAmc comes right after Invest and before PayExpenses and RollOneYear,
// and DeathBenefit still ends the year.
TEST(BasisItem, AmcTakenAtTheStartRunsBeforeTheYearsGrowth) {
    Basis basis = plain_basis();
    basis.amc_taken = AmcTaken::Start;
    std::vector<Step> year;
    for (const Ran& r : walk(plain_texts(), basis))
        if (r.year == 1)
            year.push_back(step_of(r.result));
    EXPECT_EQ(year, (std::vector<Step>{Step::PayPremium, Step::AllocateUnits, Step::BuyUnits,
                                       Step::Invest, Step::PayAmc, Step::PayExpenses,
                                       Step::RollOneYear, Step::DeathBenefit}));
}

// With in-force withdrawals, 0.995 + 0.01 = 1.005 > 1, so the walk stops at the DeathBenefit step
// with an InvalidBasis fault and a message naming the item and the year.
TEST(BasisItem, WithdrawalsOfThoseInForceCannotOutnumberThem) {
    Basis basis = plain_basis();
    basis.withdrawals_of = WithdrawalsOf::InForce;
    basis.withdrawals = {0.995}; // with q = 0.01, more than all
    const std::optional<WalkFailure> failure = walk_policy_steps(
        plain_texts(), NumberSettings{}, [](Step, const StepResult&, const Policy&) {}, basis);
    // The ASSERT stops the test here when there is no failure, so the checks below never read an
    // empty optional.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, Step::DeathBenefit);
    EXPECT_EQ(failure->fault, Fault::InvalidBasis);
    EXPECT_EQ(failure->message, "withdrawals, year 1: the rate of death and the withdrawal rate "
                                "of those in force add up to more than 1");
}

} // namespace
} // namespace unitfund
