#pragma once

#include <array>
#include <cmath>

#include <gtest/gtest.h>

namespace unitfund::testing_support {

// One figure of the reference walk: the value as the policy's documentation
// prints it, to ten significant digits, and whether the binary64 result is
// that value exactly (the arithmetic leading to it is exact).
struct Figure {
    double value;
    bool exact;
};

// The five years of the default policy, every figure its year shows, in the
// order of the table tool's columns.
struct ReferenceYear {
    Figure year, premium, allocation, non_allocation, bid_value, spread, unit_after_invest,
        sterling_after_invest, expenses, unit_after_roll, sterling_after_roll, amc, death_benefit,
        unit_fund, sterling_fund, premiums_paid;
};

namespace reference {
constexpr Figure X(double value) {
    return {value, true};
}
constexpr Figure D(double value) {
    return {value, false};
}
} // namespace reference

// Year 1 and the premium, allocation, non-allocation, spread and premiums
// paid are exact; the rest as printed.
inline constexpr std::array<ReferenceYear, 5> default_walk = [] {
    using namespace reference;
    return std::array<ReferenceYear, 5>{{
        {X(1), X(1000), X(500), X(500), X(475), X(25), X(475), X(525), X(150), D(508.25), X(382.5),
         D(5.0825), D(44.968325), D(503.1675), D(342.614175), X(1000)},
        {X(2), X(1000), X(990), X(10), X(940.5), X(49.5), D(1443.6675), D(402.114175), X(30),
         D(1544.724225), D(379.5564585), D(15.44724225), D(34.70723017), D(1529.276983),
         D(360.2964706), X(2000)},
        {X(3), X(1000), X(990), X(10), X(940.5), X(49.5), D(2469.776983), D(419.7964706), D(31.5),
         D(2642.661372), D(396.0624), D(26.42661372), D(23.83765242), D(2616.234758),
         D(398.6513613), X(3000)},
        {X(4), X(1000), X(990), X(10), X(940.5), X(49.5), D(3556.734758), D(458.1513613), D(33.075),
         D(3805.706191), D(433.5778885), D(38.05706191), D(12.32350871), D(3767.649129),
         D(459.3114417), X(4000)},
        {X(5), X(1000), X(990), X(10), X(940.5), X(49.5), D(4708.149129), D(518.8114417),
         D(34.72875), D(5037.719568), D(493.7643455), D(50.37719568), D(0.1265762769),
         D(4987.342372), D(544.0149649), X(5000)},
    }};
}();

// The actual value is the figure: exactly, or as printed to ten digits.
inline ::testing::AssertionResult matches(Figure expected, double actual) {
    if (expected.exact ? actual == expected.value : [&] {
            const double unit =
                std::pow(10.0, std::floor(std::log10(std::fabs(expected.value))) - 9);
            return std::fabs(actual - expected.value) <= 0.5 * unit * (1 + 1e-9);
        }())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << expected.value << (expected.exact ? " exactly" : " to ten digits")
           << ", got " << ::testing::PrintToString(actual);
}

} // namespace unitfund::testing_support
