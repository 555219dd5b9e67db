#include "model/internal_rate.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/errors.h"

namespace unitfund {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct RateCase {
    std::string name;
    std::vector<double> flows;
    std::optional<double> rate; // exactly, when there is one
};
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}
class InternalRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(InternalRate, IsTheDoubleNearestTheRoot) {
    const std::optional<double> rate = internal_rate_of_return(GetParam().flows);
    ASSERT_EQ(rate.has_value(), GetParam().rate.has_value());
    if (rate) {
        EXPECT_EQ(*rate, *GetParam().rate) << std::hexfloat << *rate;
    }
}

// Roots that are exact doubles, or whose nearest double is known exactly.
INSTANTIATE_TEST_SUITE_P(
    OneSignChange, InternalRate,
    ::testing::Values(
        // -100 + 110 / (1 + j) = 0 at 1 + j = 1.1: the double 0.1 is the nearest.
        RateCase{"TenPercent", {-100, 110}, 0.1},
        RateCase{"TenPercentProfitFirst", {100, -110}, 0.1}, RateCase{"Zero", {-1, 1}, 0.0},
        // (1 + j)^2 = 4 and (1 + j)^2 = 1/4.
        RateCase{"SquareRootUp", {-1, 0, 4}, 1.0}, RateCase{"SquareRootDown", {-1, 0, 0.25}, -0.5},
        RateCase{"LeadingAndTrailingZeros", {0, -1, 2, 0}, 1.0},
        // 1 + j = 1 + 1/(3 x 2^51): 1 + j is no double, so the sum must be
        // found with 1 + j held exactly; the nearest double to j is
        // (the double nearest 1/3) x 2^-51, exactly.
        RateCase{"JustAboveZero", {-6755399441055744, 6755399441055745}, 0x1.5555555555555p-53},
        // 1 + j = 2^-40, far down towards -1.
        RateCase{"NearMinusOne", {-1, 0x1p-40}, 0x1p-40 - 1},
        // 1 + j = 2^100, so j = 2^100 - 1, whose nearest double is 2^100.
        RateCase{"Huge", {-1, 0x1p100}, 0x1p100},
        // 1 + j = 2^-1060: j is nearer -1 than any double above it.
        RateCase{"BelowTheDoubleAboveMinusOne", {-1, 0x1p-1060}, std::nextafter(-1.0, 0.0)},
        // Found by bisecting in exact rational arithmetic to 300 bits and
        // rounding: the nearest doubles to the roots.
        RateCase{"FourYears", {-1000, 300, 400, 500}, 0.08896339469334993},
        RateCase{"TwoYearsOfCost", {-1000, -200, 300, 400, 500, 600}, 0.1209556696082602}));

INSTANTIATE_TEST_SUITE_P(NoRate, InternalRate,
                         ::testing::Values(RateCase{"NoYears", {}, std::nullopt},
                                           RateCase{"AllZero", {0, -0.0, 0}, std::nullopt},
                                           RateCase{"AlwaysProfit", {1, 2, 3}, std::nullopt},
                                           RateCase{"AlwaysLoss", {-1, 0, -3}, std::nullopt},
                                           RateCase{"TwoChanges", {-1, 2, -1}, std::nullopt},
                                           RateCase{"InfiniteFlow", {-inf, 1}, std::nullopt}));

TEST(InternalRate, FaultsAsTheSteps) {
    const std::vector<double> beyond_the_largest_double = {-0x1p-1000, 0x1p1000};
    EXPECT_THROW(internal_rate_of_return(beyond_the_largest_double), FloatingPointError);
    try {
        internal_rate_of_return(std::vector<double>{-1, nan, 2});
        FAIL() << "no fault";
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.message(), "Invalid floating point operation");
    }
    try {
        internal_rate_of_return(beyond_the_largest_double);
    } catch (const FloatingPointError& error) {
        EXPECT_EQ(error.message(), "Floating point overflow");
    }
}

TEST(SignChanges, SkipZeros) {
    EXPECT_EQ(sign_changes(std::vector<double>{-1, 0, 2, -0.0, -3}), 2);
    EXPECT_EQ(sign_changes(std::vector<double>{}), 0);
    EXPECT_EQ(sign_changes(std::vector<double>{5, 0, 5}), 0);
}

} // namespace
} // namespace unitfund
