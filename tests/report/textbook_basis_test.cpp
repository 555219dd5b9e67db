#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/basis.h"
#include "report/profit_run.h"
#include "report/walk.h"
#include "support/case_names.h"
#include "support/texts_with.h"

namespace unitfund {
namespace {

using B = AssumptionBox;
using testing_support::texts_with;

// A 3-year single-premium equity-linked contract at age 60: premium 5,350
// of which 5,000 is invested at no spread; a management charge of 2.5 % of
// the fund at the start of every year; fund returns -14 %, -5 %, +4 %; death
// and maturity benefits both guaranteed at 5,000; expenses 2 % of the fund
// in year 1, then 30 plus 1 % of the fund; q = 0.05, 0.06, 0.07 at ages 60
// to 62; non-unit interest 5 %; risk discount 10 %. Published: the fund at
// the end of year 3 3,937.7; profits by year 353.4, -32.5, -1,032.7.
//
// Worked in exact fractions:
//   year 1: fund 5000; AMC 125 -> 4875; x 0.86 = 4192.5; non-unit cash
//     350 + 125 - 100 = 375, x 1.05 = 393.75; death 0.05 x (5000 - 4192.5)
//     = 40.375; PR_1 = 353.375
//   year 2: AMC 104.8125 -> 4087.6875; x 0.95 = 3883.303125; cash
//     104.8125 - 30 - 41.925 = 32.8875, x 1.05 = 34.531875; death 0.06 x
//     1116.696875 = 67.0018125; PR_2 = -32.4699375
//   year 3: AMC 97.082578125 -> 3786.220546875; x 1.04 = 3937.66936875;
//     cash 97.082578125 - 30 - 38.83303125 = 28.249546875, x 1.05 =
//     29.66202421875; death 0.07 x 1062.33063125 = 74.3631441875; maturity
//     0.93 x 1062.33063125 = 987.9674870625; PR_3 = -1032.66860703125
//   in force 1, 0.95, 0.893; signature 353.375, -30.846440625,
//   -922.17306607890625; at 10 %: 321.25 - 25.49292613636... -
//   692.84227353787... = -397.08519967423...
struct PublishedQuestion {
    AssumptionTexts texts = texts_with({{B::Premiums, "5350"},
                                        {B::BoSpread, "0"},
                                        {B::Amc, "0.025"},
                                        {B::SterlingI, "0.05"},
                                        {B::Term, "3"},
                                        {B::Sa, "5000"},
                                        {B::Age, "60"}});
    Basis basis = [] {
        Basis b;
        b.premiums = {5350, 0};
        b.allocations = {5000.0 / 5350.0};
        b.amc_taken = AmcTaken::Start;
        b.unit_i = {-0.14, -0.05, 0.04};
        b.expenses = {0, 30};
        b.fund_expenses = {0.02, 0.01};
        b.mortality.ages = {{60, 0.05}, {61, 0.06}, {62, 0.07}};
        b.maturity_guarantee = 5000;
        return b;
    }();
};

TEST(PublishedQuestion, TheWalkGivesTheFundAndTheProfitsWorkedByHand) {
    const PublishedQuestion question;
    const ProfitRun run =
        run_profit_test(question.texts, "0.1", false, NumberSettings{}, question.basis);
    ASSERT_TRUE(run.test) << run.failure.value_or("");
    const PolicyWalk walk = walk_policy(question.texts, NumberSettings{}, {}, question.basis);
    ASSERT_EQ(walk.rows.size(), 3u);
    // 5000 / 5350 is no binary fraction: the allocation is 5000 to within
    // a few units in its last place, and so is every figure after it.
    const double funds[] = {4192.5, 3883.303125, 3937.66936875};
    const double amcs[] = {125, 104.8125, 97.082578125};
    const double profits[] = {353.375, -32.4699375, -1032.66860703125};
    const double in_force[] = {1, 0.95, 0.893};
    const double signature[] = {353.375, -30.846440625, -922.17306607890625};
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_NEAR(walk.rows[t].unit_fund, funds[t], 1e-9) << "year " << t + 1;
        EXPECT_NEAR(walk.rows[t].amc, amcs[t], 1e-9) << "year " << t + 1;
        EXPECT_NEAR(run.test->rows[t].profit, profits[t], 1e-9) << "year " << t + 1;
        EXPECT_NEAR(run.test->rows[t].in_force, in_force[t], 1e-12) << "year " << t + 1;
        EXPECT_NEAR(run.test->rows[t].signature, signature[t], 1e-9) << "year " << t + 1;
    }
    EXPECT_NEAR(walk.rows[2].maturity_cost, 987.9674870625, 1e-9);
    EXPECT_NEAR(run.test->npv, 353.375 / 1.1 - 30.846440625 / 1.21 - 922.17306607890625 / 1.331,
                1e-9);
}

// A plain one-year policy (premium 1000 all allocated, nothing charged,
// no growth, no sum assured, q = 0.01, non-unit interest 5 %): its profit
// is 0 until one item of the basis moves cash to or from the insurer.
struct FlowCase {
    const char* name;
    std::vector<std::pair<AssumptionBox, std::string>> boxes;
    std::function<void(Basis&)> item;
    double profit; // PR_1, by hand
};
class FlowIntoTheProfit : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowIntoTheProfit, AtTheTimeItHappens) {
    const FlowCase& c = GetParam();
    std::vector<std::pair<AssumptionBox, std::string>> boxes = {
        {B::Premiums, "1000"},  {B::BoSpread, "0"}, {B::Amc, "0"}, {B::UnitI, "0"},
        {B::SterlingI, "0.05"}, {B::Term, "1"},     {B::Sa, "0"}};
    boxes.insert(boxes.end(), c.boxes.begin(), c.boxes.end());
    Basis basis;
    basis.allocations = {1};
    basis.expenses = {0};
    basis.mortality.all_ages = 0.01;
    c.item(basis);
    const ProfitRun run = run_profit_test(texts_with(boxes), "0.1", false, {}, basis);
    ASSERT_TRUE(run.test) << run.failure.value_or("");
    EXPECT_NEAR(run.test->rows[0].profit, c.profit, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, FlowIntoTheProfit,
    ::testing::Values(
        FlowCase{"NothingMoves", {}, [](Basis&) {}, 0},
        // Taken at the start, it earns a year's interest: 20 x 1.05.
        FlowCase{"FundCharge", {}, [](Basis& b) { b.fund_charges = {20}; }, 21},
        // 0.005 x 9000 = 45 at the start, 47.25 at the end; the fund is
        // then 955 and the death cost 0.01 x (10000 - 955) = 90.45.
        FlowCase{"CoverCharge",
                 {{B::Sa, "10000"}},
                 [](Basis& b) { b.cover_charges = {0.005}; },
                 47.25 - 90.45},
        // At the start 10 x 1.05; at the end (the design) 10.
        FlowCase{"AmcAtTheStart",
                 {{B::Amc, "0.01"}},
                 [](Basis& b) { b.amc_taken = AmcTaken::Start; },
                 10.5},
        FlowCase{"AmcAtTheEnd", {{B::Amc, "0.01"}}, [](Basis&) {}, 10},
        FlowCase{"Commission", {}, [](Basis& b) { b.commission = {0.5}; }, -525},
        FlowCase{"FundExpenses", {}, [](Basis& b) { b.fund_expenses = {0.02}; }, -21},
        // 3 % of the fund, at the year's end: no interest on it.
        FlowCase{"EarnedInterest", {{B::UnitI, "0.05"}}, [](Basis& b) { b.earned_i = 0.08; }, 30},
        // 0.01 x (0 + 100).
        FlowCase{"DeathExpense", {}, [](Basis& b) { b.death_expense = 100; }, -1},
        // 0.99 x (1500 - 1000).
        FlowCase{"MaturityGuarantee", {}, [](Basis& b) { b.maturity_guarantee = 1500; }, -495}),
    testing_support::by_case_name);

// Withdrawals of 10 % with q = 0.02, 50 kept of each surrender value and 10
// spent on each: of the survivors, 0.98 x 0.1 withdraw and 0.98 x 0.9 stay;
// of those in force, 0.1 withdraw and 1 - 0.02 - 0.1 stay.
struct WithdrawalCase {
    const char* name;
    WithdrawalsOf of;
    double surrender; // K_1 = withdrawing x (50 - 10)
    double in_force;  // P_2
};
class Withdrawals : public ::testing::TestWithParam<WithdrawalCase> {};

TEST_P(Withdrawals, CountThoseWhoLeaveAndThoseWhoStay) {
    const WithdrawalCase& c = GetParam();
    const AssumptionTexts texts = texts_with({{B::Premiums, "1000"},
                                              {B::BoSpread, "0"},
                                              {B::Amc, "0"},
                                              {B::UnitI, "0"},
                                              {B::SterlingI, "0"},
                                              {B::Term, "2"},
                                              {B::Sa, "0"}});
    Basis basis;
    basis.allocations = {1};
    basis.expenses = {0};
    basis.mortality.all_ages = 0.02;
    basis.withdrawals = {0.1};
    basis.penalty = {SurrenderPenalty::Kind::Amount, 50};
    basis.surrender_expense = 10;
    basis.withdrawals_of = c.of;
    const ProfitRun run = run_profit_test(texts, "0.1", false, {}, basis);
    ASSERT_TRUE(run.test) << run.failure.value_or("");
    EXPECT_NEAR(run.test->rows[0].surrender, c.surrender, 1e-12);
    EXPECT_NEAR(run.test->rows[0].profit, c.surrender, 1e-12);
    EXPECT_NEAR(run.test->rows[1].in_force, c.in_force, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Of, Withdrawals,
    ::testing::Values(WithdrawalCase{"Survivors", WithdrawalsOf::Survivors, 0.098 * 40, 0.882},
                      WithdrawalCase{"InForce", WithdrawalsOf::InForce, 0.1 * 40, 0.88}),
    testing_support::by_case_name);

} // namespace
} // namespace unitfund
