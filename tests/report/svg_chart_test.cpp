// The report's chart: its round-number ticks, and what the SVG shows and says.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/svg_chart.h"
#include "support/text_parts.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct TickCase {
    std::string_view name;
    double low, high;
    std::size_t max_intervals;
    double min_step;
    std::vector<double> ticks;
};
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}
class RoundTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(RoundTicks, SmallestRoundStepThatFits) {
    const TickCase& c = GetParam();
    const std::vector<double> ticks = round_ticks(c.low, c.high, c.max_intervals, c.min_step);
    ASSERT_EQ(ticks.size(), c.ticks.size());
    // Each tick is a whole multiple of the step, so as near as one product.
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * std::max(1.0, std::abs(c.ticks[i]))) << i;
}

constexpr double huge = std::numeric_limits<double>::max();
constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Ranges, RoundTicks,
    ::testing::Values(
        // 200 would need 8 intervals up to 1600; 500 needs 4.
        TickCase{"DefaultFundsByFiveHundreds", 0, 1529, 6, 1, {0, 500, 1000, 1500, 2000}},
        TickCase{"NegativeLowBelowZero", -45, 360, 6, 1, {-100, 0, 100, 200, 300, 400}},
        TickCase{"AllNegative", -1234, -2, 6, 1, {-1500, -1000, -500, 0}},
        TickCase{"TickOnBothEnds", 0, 1000, 5, 1, {0, 200, 400, 600, 800, 1000}},
        TickCase{"StepOfTwo", 0, 9, 6, 1, {0, 2, 4, 6, 8, 10}},
        TickCase{"ZeroWidthAtZero", 0, 0, 6, 1, {0, 1}},
        TickCase{"ZeroWidthPositive", 7, 7, 6, 1, {7, 8}},
        TickCase{"ZeroWidthNegative", -3, -3, 6, 1, {-3, -2}},
        TickCase{"MinimumStepHolds", 0, 0.3, 6, 1, {0, 1}},
        TickCase{"FractionalSteps", 0, 0.3, 6, 0.01, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
        TickCase{"ManyYears", 1, 101, 10, 1, {0, 20, 40, 60, 80, 100, 120}},
        TickCase{"HugeButFinite", 0, 1e300, 6, 1, {0, 2e299, 4e299, 6e299, 8e299, 1e300}},
        TickCase{"WholeDoubleRangeHasNoFiniteTicks", -huge, huge, 6, 1, {}},
        TickCase{"NotFinite", 0, inf, 6, 1, {}}, TickCase{"NaN", std::nan(""), 1, 6, 1, {}},
        TickCase{"Reversed", 5, 1, 6, 1, {}}, TickCase{"NoIntervals", 0, 1, 0, 1, {}},
        TickCase{"BothSidesOfZeroInOneInterval", -1, 1, 1, 1, {}},
        TickCase{"ZeroMinimumStep", 0, 1, 6, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the range, the ticks cover it, by one round step, within the limit.
TEST(RoundTicksProperties, CoverTheRangeByARoundStep) {
    const std::vector<std::pair<double, double>> ranges = {
        {0, 1}, {-1, 1}, {3.7, 3.7}, {-0.4, 1e-9}, {12345, 67890}, {-987654321, 5}, {1e-3, 1e15}};
    for (const auto& [low, high] : ranges) {
        for (const std::size_t max_intervals : {2u, 5u, 10u}) {
            SCOPED_TRACE(std::to_string(low) + ".." + std::to_string(high) + " in " +
                         std::to_string(max_intervals));
            const std::vector<double> ticks = round_ticks(low, high, max_intervals, 1);
            ASSERT_GE(ticks.size(), 2u);
            EXPECT_LE(ticks.size() - 1, max_intervals);
            EXPECT_LE(ticks.front(), low);
            EXPECT_GE(ticks.back(), high);
            const double step = ticks[1] - ticks[0];
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
            EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                        std::abs(mantissa - 5) < 1e-9)
                << step;
            EXPECT_GT(ticks.front() + step, low) << "a whole step below the range";
            EXPECT_LT(ticks.back() - step, high) << "a whole step above the range";
        }
    }
}

const NumberSettings uk = testing_support::uk_settings();

// The default policy's first three year ends, with a signature.
const std::vector<ChartYear> three_years = {
    {1, 503.1675, 342.614175, -120.5},
    {2, 1529.27698275, 360.2964705775, 15.25},
    {3, 2594.5, 380.75, 20.5},
};

using testing_support::count_of;

TEST(SvgChart, OneImageNamedAndDescribedForScreenReaders) {
    const std::string svg = svg_chart(three_years, uk);
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_THAT(svg, HasSubstr("role=\"img\""));
    EXPECT_THAT(svg, HasSubstr("aria-label=\"Unit fund and sterling fund at each year&#39;s end, "
                               "with the profit signature\""));
    EXPECT_THAT(svg, HasSubstr("aria-describedby=\"chart-description\""));
    EXPECT_THAT(svg, HasSubstr("<title>Unit fund and sterling fund at each year&#39;s end, with "
                               "the profit signature</title>"));
    EXPECT_THAT(svg,
                HasSubstr("<desc id=\"chart-description\">"
                          "Unit fund at the year&#39;s end: year 1 £503, year 2 £1,529, year 3 "
                          "£2,595. Sterling fund at the year&#39;s end: year 1 £343, year 2 "
                          "£360, year 3 £381. Profit signature: year 1 -£121, year 2 £15, "
                          "year 3 £21.</desc>"));
}

TEST(SvgChart, ValueAxisInCurrencyTextTakesInZeroAndTheNegativeBar) {
    const std::string svg = svg_chart(three_years, uk);
    // -120.5 to 2594.5 by 500 from -500: seven intervals at most.
    for (const char* label :
         {"-£500", "£0", "£500", "£1,000", "£1,500", "£2,000", "£2,500", "£3,000"})
        EXPECT_THAT(svg, HasSubstr(std::string(">") + label + "</text>")) << label;
    EXPECT_THAT(svg, Not(HasSubstr(">£3,500<")));
    EXPECT_EQ(count_of(svg, "stroke=\"#555\""), 1u) << "one zero line";
}

TEST(SvgChart, LinesMarkersBarsAndLegendInTheirColours) {
    const std::string svg = svg_chart(three_years, uk);
    const std::string unit = "fill=\"" + std::string(unit_fund_colour) + "\"";
    const std::string sterling = "fill=\"" + std::string(sterling_fund_colour) + "\"";
    const std::string bar = "fill=\"" + std::string(signature_colour) + "\"";
    EXPECT_EQ(count_of(svg, unit), 3u + 1u) << "a marker a year and the legend's";
    EXPECT_EQ(count_of(svg, sterling), 3u + 1u);
    EXPECT_EQ(count_of(svg, bar), 3u + 1u);
    EXPECT_EQ(count_of(svg, "<path d=\"M"), 2u);
    for (const char* name : {">Unit fund<", ">Sterling fund<", ">Profit signature<",
                             ">Policy year<", ">1<", ">2<", ">3<"})
        EXPECT_THAT(svg, HasSubstr(name));
}

TEST(SvgChart, WithoutAProfitTestNoBarsAndNoTheirLegend) {
    std::vector<ChartYear> years = three_years;
    for (ChartYear& year : years)
        year.signature.reset();
    const std::string svg = svg_chart(years, uk);
    EXPECT_THAT(svg, Not(HasSubstr(std::string(signature_colour))));
    EXPECT_THAT(svg, Not(HasSubstr("Profit signature")));
    EXPECT_THAT(svg,
                HasSubstr("<title>Unit fund and sterling fund at each year&#39;s end</title>"));
}

TEST(SvgChart, AnAmountThatIsNotFiniteBreaksItsLine) {
    std::vector<ChartYear> years = three_years;
    years[1].unit_fund = std::numeric_limits<double>::quiet_NaN();
    const std::string svg = svg_chart(years, uk);
    EXPECT_EQ(count_of(svg, "fill=\"" + std::string(unit_fund_colour) + "\""), 2u + 1u);
    // The unit fund's path starts again after the gap: two moves, no line to it.
    EXPECT_THAT(svg, HasSubstr(" M"));
    EXPECT_THAT(svg, Not(HasSubstr("nan")));
}

TEST(SvgChart, ManyYearsLabelledAtRoundSteps) {
    std::vector<ChartYear> years;
    for (std::int32_t year = 1; year <= 101; ++year)
        years.push_back({year, 10.0 * year, 5.0 * year, std::nullopt});
    const std::string svg = svg_chart(years, uk);
    for (const char* label : {">1<", ">10<", ">50<", ">100<"})
        EXPECT_THAT(svg, HasSubstr(label)) << label;
    for (const char* label : {">2<", ">11<", ">101<"})
        EXPECT_THAT(svg, Not(HasSubstr(label))) << label;
}

TEST(SvgChart, TheLocaleTextsAreEscaped) {
    const NumberSettings odd{'.', ',', "<b>\"&", 0, 1};
    const std::string svg = svg_chart(three_years, odd);
    EXPECT_THAT(svg, Not(HasSubstr("<b>")));
    EXPECT_THAT(svg, HasSubstr(">&lt;b&gt;&quot;&amp;500</text>"));
}

TEST(SvgChart, NothingToDraw) {
    EXPECT_EQ(svg_chart({}, uk), "");
    const std::vector<ChartYear> too_large = {
        {1, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), {}}};
    EXPECT_EQ(svg_chart(too_large, uk), "");
}

} // namespace
} // namespace unitfund
