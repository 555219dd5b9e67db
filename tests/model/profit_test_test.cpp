#include "model/profit_test.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/errors.h"

namespace unitfund {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Equal to a hand-worked figure to twelve significant digits.
::testing::AssertionResult by_hand(double expected, double actual) {
    if (std::fabs(actual - expected) <= 1e-12 * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// A year whose profit vector is exactly `profit`: no cash flow to earn
// interest, the whole profit as the management charge, no death cost.
ProfitYear year_with_profit(double profit, double q = 0.01) {
    return {.non_allocation = 0,
            .spread = 0,
            .expenses = 0,
            .amc = profit,
            .death_benefit = 0,
            .mortality_rate = q};
}

std::vector<ProfitYear> years_with_profits(const std::vector<double>& profits) {
    std::vector<ProfitYear> years;
    for (const double profit : profits)
        years.push_back(year_with_profit(profit));
    return years;
}

// The default policy's five years, as the walk's CSV gives its amounts.
const std::vector<ProfitYear> default_years = {
    {500, 25, 150, 5.0825000000000005, 44.96832499999999, 0.01},
    {10, 49.5, 30, 15.447242250000002, 34.7072301725, 0.01},
    {10, 49.5, 31.5, 26.426613715425002, 23.83765242172925, 0.01},
    {10, 49.5, 33.075, 38.05706190874971, 12.323508710337792, 0.01},
    {10, 49.5, 34.728750000000005, 50.377195679938566, 0.12657627686081468, 0.01},
};
const ProfitBasis default_basis{.premiums = 1000, .sterling_i = 0.02, .risk_discount = 0.1};

TEST(ProfitTest, DefaultPolicyByHand) {
    const ProfitTest test = profit_test(default_years, default_basis);
    ASSERT_EQ(test.rows.size(), 5u);
    // c_t = (non-allocation + spread) - expenses: 500 + 25 - 150 in year 1,
    // then 10 + 49.5 - 30, - 31.5, - 33.075, - 34.72875.
    const double cash_flow[] = {375, 29.5, 28, 26.425, 24.77125};
    // PR_t = 1.02 c_t + AMC_t - death benefit_t, e.g. year 2:
    // 30.09 + 15.44724225 - 34.7072301725. Year 1's is the sterling fund at
    // the end of year 1, which starts from nothing.
    const double profit[] = {342.614175, 10.8300120775, 31.148961293695752, 52.687053198411918,
                             75.517294403077751};
    // P_t = 0.99^(t - 1) with q = 0.01 at every age; D_t = 1 / 1.1^t.
    const double in_force[] = {1, 0.99, 0.9801, 0.970299, 0.96059601};
    const double discount[] = {1 / 1.1, 1 / 1.21, 1 / 1.331, 1 / 1.4641, 1 / 1.61051};
    double npv = 0;
    for (std::size_t t = 0; t < 5; ++t) {
        const ProfitRow& row = test.rows[t];
        SCOPED_TRACE("year " + std::to_string(t + 1));
        EXPECT_EQ(row.year, static_cast<int>(t + 1));
        EXPECT_TRUE(by_hand(cash_flow[t], row.cash_flow));
        EXPECT_TRUE(by_hand(profit[t], row.profit));
        EXPECT_EQ(row.reserve, 0);
        EXPECT_EQ(row.profit_after_reserves, row.profit);
        EXPECT_TRUE(by_hand(in_force[t], row.in_force));
        EXPECT_TRUE(by_hand(in_force[t] * profit[t], row.signature));
        EXPECT_TRUE(by_hand(discount[t], row.discount));
        EXPECT_TRUE(by_hand(in_force[t] * profit[t] * discount[t], row.discounted_signature));
        npv += in_force[t] * profit[t] * discount[t];
        EXPECT_TRUE(by_hand(npv, row.cumulative_npv));
    }
    // 311.4674318 + 8.8609190 + 22.9369624 + 34.9171471 + 45.0426335
    EXPECT_TRUE(by_hand(423.22509377922, test.npv));
    // 1000 x (P_t x D_{t-1}) = 1000 x 0.9^(t - 1), as 0.99 / 1.1 = 0.9:
    // 1000 x (1 + 0.9 + 0.81 + 0.729 + 0.6561).
    EXPECT_TRUE(by_hand(4095.1, test.epv_premiums));
    ASSERT_TRUE(test.margin);
    EXPECT_TRUE(by_hand(423.22509377922 / 4095.1, *test.margin));
    // Every year makes a profit: the signature never changes sign.
    EXPECT_EQ(test.signature_sign_changes, 0);
    EXPECT_FALSE(test.irr);
    EXPECT_EQ(test.payback_year, 1);
    // No year makes a loss, so zeroising holds no reserve.
    ProfitBasis zeroised = default_basis;
    zeroised.zeroise = true;
    EXPECT_EQ(profit_test(default_years, zeroised), test);
}

TEST(ProfitTest, ReservesInTwoConsecutiveYears) {
    // Losses in years 3 and 4, met by reserves held at the end of years 3
    // and 2; year 2's own profit is large enough to set up the reserve.
    ProfitBasis basis = default_basis;
    basis.zeroise = true;
    const ProfitTest test = profit_test(years_with_profits({200, 100, -30, -40, 100}), basis);
    // V_4 = max(0, (0 - 100) / 1.02) = 0
    // V_3 = (0.99 x 0 + 40) / 1.02
    // V_2 = (0.99 x V_3 + 30) / 1.02
    // V_1 = max(0, (0.99 x V_2 - 100) / 1.02) = 0
    const double v3 = 40 / 1.02;
    const double v2 = (0.99 * v3 + 30) / 1.02;
    const double reserve[] = {0, v2, v3, 0, 0};
    // PR'_1 = 200 - 0.99 x 0; PR'_2 = 100 - 0.99 x V_2; 0 while a reserve is
    // released; year 5 as it came.
    const double after_reserves[] = {200, 100 - 0.99 * v2, 0, 0, 100};
    for (std::size_t t = 0; t < 5; ++t) {
        SCOPED_TRACE("year " + std::to_string(t + 1));
        EXPECT_TRUE(reserve[t] == 0 ? test.rows[t].reserve == 0
                                    : by_hand(reserve[t], test.rows[t].reserve));
        EXPECT_TRUE(after_reserves[t] == 0
                        ? test.rows[t].profit_after_reserves == 0
                        : by_hand(after_reserves[t], test.rows[t].profit_after_reserves));
    }
    EXPECT_TRUE(by_hand(67.474048442906574, v2));
}

// The textbook property: reserves that earn the risk discount rate move
// profit between years without changing its present value.
struct ZeroiseCase {
    std::string name;
    std::vector<double> profits;
    double sterling_i;
};
void PrintTo(const ZeroiseCase& c, std::ostream* os) {
    *os << c.name;
}
class ZeroisingAtTheSterlingRate : public ::testing::TestWithParam<ZeroiseCase> {};

TEST_P(ZeroisingAtTheSterlingRate, LeavesTheNpvUnchanged) {
    const ZeroiseCase& c = GetParam();
    const std::vector<ProfitYear> years = years_with_profits(c.profits);
    ProfitBasis basis{.premiums = 1000, .sterling_i = c.sterling_i, .risk_discount = c.sterling_i};
    const ProfitTest plain = profit_test(years, basis);
    basis.zeroise = true;
    const ProfitTest zeroised = profit_test(years, basis);
    double scale = 0;
    for (const ProfitRow& row : plain.rows)
        scale += std::fabs(row.discounted_signature);
    EXPECT_NEAR(zeroised.npv, plain.npv, 1e-13 * scale);
    for (std::size_t t = 1; t < zeroised.rows.size(); ++t)
        EXPECT_GE(zeroised.rows[t].profit_after_reserves, 0) << "year " << t + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroisingAtTheSterlingRate,
    ::testing::Values(ZeroiseCase{"TwoConsecutiveReserves", {200, 100, -30, -40, 100}, 0.02},
                      ZeroiseCase{"LossAtTheEnd", {500, 20, 10, -50}, 0.05},
                      ZeroiseCase{"LossesEveryOtherYear", {300, -10, 40, -25, 30, -60}, 0.07},
                      ZeroiseCase{"FirstYearLossStays", {-100, 50, -20, 80}, 0.03},
                      ZeroiseCase{"NegativeRate", {100, -30, 10, -5}, -0.02}));

// The summary figures that may be missing, and the payback year.
struct SummaryCase {
    std::string name;
    std::vector<double> profits; // as signature: q = 0 keeps every P_t at 1
    double premiums;
    double risk_discount;
    bool margin;
    std::optional<double> irr;
    std::optional<int> payback_year;
};
void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.name;
}
class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, HasTheFiguresThatExist) {
    const SummaryCase& c = GetParam();
    std::vector<ProfitYear> years;
    for (const double profit : c.profits)
        years.push_back(year_with_profit(profit, 0));
    const ProfitTest test = profit_test(
        years, {.premiums = c.premiums, .sterling_i = 0.02, .risk_discount = c.risk_discount});
    EXPECT_EQ(test.margin.has_value(), c.margin);
    EXPECT_EQ(test.irr, c.irr);
    EXPECT_EQ(test.payback_year, c.payback_year);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Summary,
    ::testing::Values(
        // -100 / 1.05 + 110 / 1.05^2 = 4.5: the IRR is the rate that makes it 0.
        SummaryCase{"OneSignChange", {-100, 110}, 1000, 0.05, true, 0.1, 2},
        SummaryCase{"NoSignChange", {10, 20, 30}, 1000, 0.05, true, std::nullopt, 1},
        SummaryCase{"TwoSignChanges", {-100, 250, -120}, 1000, 0, true, std::nullopt, 2},
        // No premium, so nothing to measure the NPV against.
        SummaryCase{"EpvZero", {-100, 110}, 0, 0.05, false, 0.1, 2},
        // Cumulative NPV at 0%: 100, -50, 50: from year 3 on it stays >= 0.
        SummaryCase{"PaybackAfterADip", {100, -150, 100}, 1000, 0, true, std::nullopt, 3},
        // -100 + 50 / (1 + j) = 0 at 1 + j = 0.5.
        SummaryCase{"FinalNpvNegative", {-100, 50}, 1000, 0, true, -0.5, std::nullopt},
        SummaryCase{"NoYears", {}, 1000, 0.1, false, std::nullopt, std::nullopt}));

// 400 + 107.99999999999994 - 508 is -5.68e-14 in binary64, 0 in decimal: a
// signature that small beside its amounts counts as 0 for the sign count, the
// IRR and the payback, as a spreadsheet counts it, while the row keeps it.
TEST(ProfitTest, ARoundingResidueCountsAsZero) {
    const std::vector<ProfitYear> years = {
        {400, 107.99999999999994, 508, 0, 0, 0.01},
        {10, 178.19999999999993, 30, 0, 0, 0.01},
        {10, 178.19999999999993, 31.5, 0, 0, 0.01},
    };
    const ProfitTest test =
        profit_test(years, {.premiums = 1000, .sterling_i = 0, .risk_discount = 0.1});
    EXPECT_LT(test.rows[0].signature, 0);
    EXPECT_LT(test.rows[0].cumulative_npv, 0);
    EXPECT_EQ(test.residue_years, std::vector<std::int32_t>{1});
    EXPECT_EQ(test.signature_sign_changes, 0);
    EXPECT_FALSE(test.irr);
    EXPECT_EQ(test.payback_year, 1);

    // A loss that is an amount of its own is no residue, however small.
    const ProfitTest small = profit_test(years_with_profits({-1e-13, 5}), default_basis);
    EXPECT_TRUE(small.residue_years.empty());
    EXPECT_EQ(small.signature_sign_changes, 1);
    EXPECT_TRUE(small.irr);
    EXPECT_EQ(small.payback_year, 2);

    // 0.3 - 0.1 - 0.2 leaves -2.8e-17: the NPV has come back to 0, not below.
    const std::vector<ProfitYear> cancelling = {year_with_profit(0.3, 0), year_with_profit(-0.1, 0),
                                                year_with_profit(-0.2, 0)};
    const ProfitTest cancelled =
        profit_test(cancelling, {.premiums = 1000, .sterling_i = 0, .risk_discount = 0});
    EXPECT_LT(cancelled.npv, 0);
    EXPECT_EQ(cancelled.payback_year, 1);
}

// The profit test's own arithmetic faults as the steps' does.
struct FaultCase {
    std::string name;
    std::vector<double> profits;
    double sterling_i;
    double risk_discount;
    bool zeroise;
    std::string message;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}
class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, SaysWhat) {
    const FaultCase& c = GetParam();
    const ProfitBasis basis{.premiums = 1000,
                            .sterling_i = c.sterling_i,
                            .risk_discount = c.risk_discount,
                            .zeroise = c.zeroise};
    try {
        profit_test(years_with_profits(c.profits), basis);
        FAIL() << "no fault";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.message(), c.message);
    }
}

const std::string by_zero = "Floating point division by zero";
const std::string overflow = "Floating point overflow";
const std::string invalid = "Invalid floating point operation";

INSTANTIATE_TEST_SUITE_P(
    Cases, Fault,
    ::testing::Values(
        FaultCase{"RiskDiscountMinusOne", {100}, 0.02, -1, false, by_zero},
        FaultCase{"ZeroisedSterlingMinusOne", {100, -50}, -1, 0.1, true, by_zero},
        // 1 + r = 2^-52, so D_1 = 2^52 and S_1 x D_1 is beyond the largest double.
        FaultCase{"DiscountedSignatureOverflows", {1e300}, 0.02, -1 + 0x1p-52, false, overflow},
        FaultCase{"NanSterlingZeroised", {100, -50}, nan, 0.1, true, invalid},
        FaultCase{"NanRiskDiscount", {100, 50}, 0.02, nan, false, invalid}));

TEST(ProfitTest, SterlingMinusOneIsNoFaultWithoutReserves) {
    // Without zeroising nothing divides by 1 + STERLING_I.
    const ProfitTest test = profit_test(years_with_profits({100, -50}),
                                        {.premiums = 1000, .sterling_i = -1, .risk_discount = 0.1});
    EXPECT_EQ(test.rows[1].profit, -50);
}

TEST(DefaultRiskDiscountText, FollowsTheDecimalSeparator) {
    EXPECT_EQ(default_risk_discount_text(NumberSettings{}), "0.1");
    NumberSettings comma;
    comma.decimal_separator = ',';
    EXPECT_EQ(default_risk_discount_text(comma), "0,1");
}

} // namespace
} // namespace unitfund
