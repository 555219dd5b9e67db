/*
 * Tests explain_profit_test, which takes a profit test's years, its basis and profit_test's
 * result. It writes one line per year and then five summary lines: NPV, EPV of premiums, margin,
 * IRR and payback year. explained runs profit_test and the explanation together under one shared
 * set of number settings. The cases compare whole lines or, through holds, the fragments that
 * matter.
 */
#include "texts/profit_explanation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/uk_settings.h"

namespace unitfund {
namespace {

// All expected figures below are formatted under these settings.
const NumberSettings uk = testing_support::uk_settings();

// Years whose profit vector is exactly the management charge given.
std::vector<ProfitYear> years_with_profits(const std::vector<double>& profits, double q = 0.01) {
    std::vector<ProfitYear> years;
    for (const double profit : profits)
        years.push_back({0, 0, 0, profit, 0, q});
    return years;
}

std::vector<std::string> explained(const std::vector<ProfitYear>& years, const ProfitBasis& basis) {
    // The explanation is given profit_test's own result, so its figures are those the test
    // computed.
    return explain_profit_test(years, basis, profit_test(years, basis), uk);
}

::testing::AssertionResult holds(const std::string& line, const std::string& part) {
    // Returns an AssertionResult so a failure shows the missing fragment together with the whole
    // line.
    if (line.find(part) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << part << "\" not in\n" << line;
}

// Year 2 traced: cash flow 10 + 49.5 − 30 = 29.5, and profit 1.02 × 29.5 + 15.44724225 −
// 34.7072301725 = 10.8300120775. EPV 1000 × 1 × 1 + 1000 × 0.99 × 0.909090… = 1900.
TEST(ExplainProfitTest, DefaultYearTwoFigureByFigure) {
    const std::vector<ProfitYear> years = {
        {500, 25, 150, 5.0825000000000005, 44.96832499999999, 0.01},
        {10, 49.5, 30, 15.447242250000002, 34.7072301725, 0.01},
    };
    const std::vector<std::string> lines =
        explained(years, {.premiums = 1000, .sterling_i = 0.02, .risk_discount = 0.1});
    // Two year lines followed by the five summary lines.
    ASSERT_EQ(lines.size(), 2u + 5u);
    EXPECT_EQ(lines[1],
              "Year 2: In force = in force 1 \u00d7 (1 \u2212 mortality rate 0.01 in year 1) = "
              "0.99; Cash flow = (non-allocation 10 + bid/offer spread 49.5) \u2212 expenses 30 = "
              "29.5; Profit = (1 + interest 0.02) \u00d7 cash flow 29.5 + management charge "
              "15.44724225 \u2212 cost of death benefit 34.7072301725 = 10.8300120775; Reserve = "
              "0: not zeroised; Profit after reserves = profit 10.8300120775: not zeroised; "
              "Signature = in force 0.99 \u00d7 profit after reserves 10.8300120775 = "
              "10.721711956725; Discount = 0.909090909090909 / (1 + risk discount rate 0.1) = "
              "0.826446280991735; Discounted signature = signature 10.721711956725 \u00d7 "
              "discount 0.826446280991735 = 8.86091897250001; Cumulative NPV = "
              "311.467431818182 + discounted signature 8.86091897250001 = 320.328350790682");
    EXPECT_EQ(lines[2], "NPV = the discounted signatures added in year order = 320.328350790682");
    EXPECT_EQ(lines[3], "EPV of premiums = (premium 1000 \u00d7 in force 1) \u00d7 discount 1 + "
                        "(premium 1000 \u00d7 in force 0.99) \u00d7 discount 0.909090909090909 = "
                        "1900");
    EXPECT_EQ(lines[4], "Margin = NPV 320.328350790682 / EPV of premiums 1900 = 0.168593868837201");
    EXPECT_EQ(lines[5], "IRR: none, as the signature never changes sign");
    EXPECT_EQ(lines[6],
              "Payback year = 1: the cumulative NPV is at least 0 from year 1 to the end");
}

// Reserves are worked from the end. Year 4's reserve is max(0, (0 − 100) / 1.02) = 0, and year 3's
// is (0.99 × 0 + 40) / 1.02 = 39.2156862745098. Year 2's is then (0.99 × 39.2156862745098 + 30) /
// 1.02 = 67.4740484429066. Year 2's 100 less 0.99 × 67.474… leaves 33.2006920415225.
TEST(ExplainProfitTest, ReservesSetUpAndReleased) {
    const std::vector<std::string> lines =
        explained(years_with_profits({200, 100, -30, -40, 100}),
                  {.premiums = 1000, .sterling_i = 0.02, .risk_discount = 0.1, .zeroise = true});
    ASSERT_EQ(lines.size(), 5u + 5u);
    EXPECT_TRUE(holds(lines[1], "Reserve = max(0, ((1 \u2212 year 3's mortality rate 0.01) \u00d7 "
                                "year 3's reserve 39.2156862745098 \u2212 year 3's profit -30) / "
                                "(1 + interest 0.02)) = 67.4740484429066;"));
    EXPECT_TRUE(holds(lines[1], "Profit after reserves = profit 100 \u2212 (1 \u2212 mortality "
                                "rate 0.01) \u00d7 reserve 67.4740484429066 = 33.2006920415225;"));
    EXPECT_TRUE(holds(lines[2], "Profit after reserves = 0: the reserve 67.4740484429066 held "
                                "from year 2 meets the loss;"));
    EXPECT_TRUE(holds(lines[4], "Reserve = 0: none is held after the last year;"));
    // Index 5 years + 4 − 1 = 8. Zeroising leaves no negative signature, so there is no sign
    // change.
    EXPECT_EQ(lines[8], "IRR: none, as the signature never changes sign");
}

// 400 + 107.99999999999994 - 508 is 0 in decimal: the IRR and the payback
// year say that its binary64 residue counted as 0.
TEST(ExplainProfitTest, SaysWhichSignatureCountedAsZero) {
    // Year 1's cash flow works out to about −5.68E-14 rather than 0, while year 2's is 10 + 178.2
    // − 30 = 158.2.
    const std::vector<ProfitYear> years = {{400, 107.99999999999994, 508, 0, 0, 0.01},
                                           {10, 178.19999999999993, 30, 0, 0, 0.01}};
    const std::vector<std::string> lines =
        explained(years, {.premiums = 1000, .sterling_i = 0, .risk_discount = 0.1});
    ASSERT_EQ(lines.size(), 7u);
    const std::string note = "; the signature of year 1, -5.6843418860808E-14, counts as 0: a "
                             "rounding residue of the amounts it was worked out from, within "
                             "2^-48 of the largest";
    EXPECT_EQ(lines[5], "IRR: none, as the signature never changes sign" + note);
    EXPECT_EQ(lines[6],
              "Payback year = 1: the cumulative NPV is at least 0 from year 1 to the end" + note);
}

struct SummaryCase {
    std::string name;
    std::vector<double> profits;
    double premiums;
    std::size_t line; // after the years: 1 NPV, 2 EPV, 3 margin, 4 IRR, 5 payback year
    std::string text;
};
void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.name;
}
class ExplainSummary : public ::testing::TestWithParam<SummaryCase> {};

// With q 0 and a zero risk discount rate, in force stays 1 and every discount is 1, so the NPV is
// the plain sum of profits: −100 + 50 gives −50.
TEST_P(ExplainSummary, SaysWhyAFigureIsMissing) {
    const SummaryCase& c = GetParam();
    const std::vector<std::string> lines =
        explained(years_with_profits(c.profits, 0),
                  {.premiums = c.premiums, .sterling_i = 0, .risk_discount = 0});
    ASSERT_EQ(lines.size(), c.profits.size() + 5);
    // Years come first, so summary line c.line sits at index years + c.line − 1.
    EXPECT_EQ(lines[c.profits.size() + c.line - 1], c.text);
}

// Irr holds at j = 0.1 because −100 / 1.1 + 110 / 1.1² = 0. PaybackAfterADip's cumulative NPV runs
// 100, −50, 50, so it stays at least 0 only from year 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExplainSummary,
    ::testing::Values(
        SummaryCase{"NoPremium", {-100, 110}, 0, 3, "Margin: none, as the EPV of premiums is 0"},
        SummaryCase{"Irr",
                    {-100, 110},
                    1000,
                    4,
                    "IRR = 0.1: the rate j at which the signatures S_t / (1 + j)^t add up to 0, "
                    "the only one as the signature changes sign once"},
        SummaryCase{"TwoSignChanges",
                    {-100, 250, -120},
                    1000,
                    4,
                    "IRR: none, as the signature changes sign 2 times, not once"},
        SummaryCase{"PaybackAfterADip",
                    {100, -150, 100},
                    1000,
                    5,
                    "Payback year = 3: the cumulative NPV is at least 0 from year 3 to the end, "
                    "after -50 in year 2"},
        SummaryCase{"NoPayback",
                    {-100, 50},
                    1000,
                    5,
                    "Payback year: none, as the final NPV -50 is negative"}));

} // namespace
} // namespace unitfund
