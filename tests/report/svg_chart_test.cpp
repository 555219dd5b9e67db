// The report's chart: its round-number ticks, and what the SVG shows and says.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/svg_chart.h"
#include "support/case_names.h"
#include "support/text_parts.h"
#include "support/uk_settings.h"
#include "texts/utf8.h"

namespace unitfund {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One case for round_ticks: the range low to high, at most max_intervals intervals, a step no
// smaller than min_step, and the ticks expected. An empty ticks list means the case expects none.
struct TickCase {
    std::string_view name;
    double low, high;
    std::size_t max_intervals;
    double min_step;
    std::vector<double> ticks;
};
// GoogleTest finds this overload by argument lookup and prints only the case's name, so a failure
// names the case instead of dumping the struct's bytes.
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}
class RoundTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(RoundTicks, SmallestRoundStepThatFits) {
    const TickCase& c = GetParam();
    const std::vector<double> ticks = round_ticks(c.low, c.high, c.max_intervals, c.min_step);
    // An assertion rather than an expectation, so that the loop below never reads past the end of
    // either vector.
    ASSERT_EQ(ticks.size(), c.ticks.size());
    // Each tick is a whole multiple of the step, so as near as one product.
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * std::max(1.0, std::abs(c.ticks[i]))) << i;
}

// These two limits feed the cases whose range cannot be covered by finite round ticks.
constexpr double huge = std::numeric_limits<double>::max();
constexpr double inf = std::numeric_limits<double>::infinity();

// Worked examples. For StepOfTwo, 0 to 9 in at most 6 intervals: a step of 1 needs 9 intervals,
// but 2 needs 5, ending at 10. For ManyYears, 1 to 101 in 10: a step of 10 needs 0 to 110, which
// is 11 intervals, while 20 gives 0 to 120 in 6. For FractionalSteps, 0.01 needs 30 intervals and
// 0.02 needs 15, but 0.05 needs 6.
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
    testing_support::by_case_name);

// Whatever the range, the ticks cover it, by one round step, within the limit.
TEST(RoundTicksProperties, CoverTheRangeByARoundStep) {
    // The ranges mix a single interval, a zero width, a range across zero, tiny bounds and a span
    // of eighteen orders of magnitude.
    const std::vector<std::pair<double, double>> ranges = {
        {0, 1}, {-1, 1}, {3.7, 3.7}, {-0.4, 1e-9}, {12345, 67890}, {-987654321, 5}, {1e-3, 1e15}};
    for (const auto& [low, high] : ranges) {
        for (const std::size_t max_intervals : {2u, 5u, 10u}) {
            // The loop runs many combinations, so the trace names the range and the limit that
            // failed.
            SCOPED_TRACE(std::to_string(low) + ".." + std::to_string(high) + " in " +
                         std::to_string(max_intervals));
            const std::vector<double> ticks = round_ticks(low, high, max_intervals, 1);
            // At least two ticks must exist before ticks[1] is read for the step.
            ASSERT_GE(ticks.size(), 2u);
            EXPECT_LE(ticks.size() - 1, max_intervals);
            EXPECT_LE(ticks.front(), low);
            EXPECT_GE(ticks.back(), high);
            const double step = ticks[1] - ticks[0];
            // The step is divided by its own power of ten. For a step of 500, log10 is about 2.7,
            // its floor is 2, and 500 / 100 gives 5. The tolerance absorbs rounding in pow and the
            // division.
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
            EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                        std::abs(mantissa - 5) < 1e-9)
                << step;
            // Neither end overshoots by a whole step. For 0 to 9 with ticks 0 to 10 by 2, 10 − 2 =
            // 8 stays below 9.
            EXPECT_GT(ticks.front() + step, low) << "a whole step below the range";
            EXPECT_LT(ticks.back() - step, high) << "a whole step above the range";
        }
    }
}

// The shared UK settings give the pound sign and comma grouping in every expected label below.
const NumberSettings uk = testing_support::uk_settings();

// The default policy's first three year ends, with a signature.
const std::vector<ChartYear> three_years = {
    {1, 503.1675, 342.614175, -120.5},
    {2, 1529.27698275, 360.2964705775, 15.25},
    {3, 2594.5, 380.75, 20.5},
};

using testing_support::count_of;

// In the expected description the amounts are rounded to whole pounds, with halves going away from
// zero: 2594.5 reads £2,595 and -120.5 reads -£121. The apostrophe appears as &#39;.
TEST(SvgChart, OneImageNamedAndDescribedForScreenReaders) {
    const std::string svg = svg_chart(three_years, uk);
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_THAT(svg, HasSubstr("role=\"img\""));
    EXPECT_THAT(svg, HasSubstr("aria-label=\"Unit fund and sterling fund at each year&#39;s end, "
                               "with the profit signature\""));
    // The described-by id must match the desc element's id further down for the description to be
    // tied to the image.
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

TEST(SvgChart, ValueAxesInCurrencyTextTakeInZeroAndTheNegativeBar) {
    const std::string svg = svg_chart(three_years, uk);
    // The funds, 0 to 2594.5 by 500; the signature on its own axis beneath,
    // -120.5 to 20.5 by 50: seven intervals at most on each.
    for (const char* label : {"£0", "£500", "£1,000", "£1,500", "£2,000", "£2,500", "£3,000",
                              "-£150", "-£100", "-£50", "£50"})
        EXPECT_THAT(svg, HasSubstr(std::string(">") + label + "</text>")) << label;
    // Neither axis reaches a tick beyond the one round step that covers its extreme.
    EXPECT_THAT(svg, Not(HasSubstr(">£3,500<")));
    EXPECT_THAT(svg, Not(HasSubstr(">-£500<")));
    EXPECT_EQ(count_of(svg, "stroke=\"#555\""), 2u) << "a zero line on each axis";
}

TEST(SvgChart, LinesMarkersBarsAndLegendInTheirColours) {
    const std::string svg = svg_chart(three_years, uk);
    // Each fill is counted as three markers, one a year, plus one legend swatch.
    const std::string unit = "fill=\"" + std::string(unit_fund_colour) + "\"";
    const std::string sterling = "fill=\"" + std::string(sterling_fund_colour) + "\"";
    const std::string bar = "fill=\"" + std::string(signature_colour) + "\"";
    EXPECT_EQ(count_of(svg, unit), 3u + 1u) << "a marker a year and the legend's";
    EXPECT_EQ(count_of(svg, sterling), 3u + 1u);
    EXPECT_EQ(count_of(svg, bar), 3u + 1u);
    // Exactly two paths start with a move, one line for each fund.
    EXPECT_EQ(count_of(svg, "<path d=\"M"), 2u);
    for (const char* name : {">Unit fund<", ">Sterling fund<", ">Profit signature<",
                             ">Policy year<", ">1<", ">2<", ">3<"})
        EXPECT_THAT(svg, HasSubstr(name));
}

TEST(SvgChart, WithoutAProfitTestNoBarsAndNoTheirLegend) {
    std::vector<ChartYear> years = three_years;
    // Clearing every year's signature stands for a run without a profit test, and the title loses
    // its signature clause.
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
    // A NaN in year 2 leaves the unit fund with two markers and its legend swatch. The line must
    // restart with a second move rather than draw through the gap.
    years[1].unit_fund = std::numeric_limits<double>::quiet_NaN();
    const std::string svg = svg_chart(years, uk);
    EXPECT_EQ(count_of(svg, "fill=\"" + std::string(unit_fund_colour) + "\""), 2u + 1u);
    // The unit fund's path starts again after the gap: two moves, no line to it.
    EXPECT_THAT(svg, HasSubstr(" M"));
    // The NaN must not leak into the markup as formatted text.
    EXPECT_THAT(svg, Not(HasSubstr("nan")));
}

TEST(SvgChart, ManyYearsLabelledAtRoundSteps) {
    std::vector<ChartYear> years;
    // Over 101 years, the expected labels are year 1 and round multiples such as 10, 50 and 100.
    // Neighbours like 2 and 11, and the last year 101, are expected to be absent.
    for (std::int32_t year = 1; year <= 101; ++year)
        years.push_back({year, 10.0 * year, 5.0 * year, std::nullopt});
    const std::string svg = svg_chart(years, uk);
    for (const char* label : {">1<", ">10<", ">50<", ">100<"})
        EXPECT_THAT(svg, HasSubstr(label)) << label;
    for (const char* label : {">2<", ">11<", ">101<"})
        EXPECT_THAT(svg, Not(HasSubstr(label))) << label;
}

TEST(SvgChart, TheLocaleTextsAreEscaped) {
    // The currency text carries markup characters. The expected label shows them escaped and
    // written before the amount.
    const NumberSettings odd{'.', ',', "<b>\"&", 0, 1};
    const std::string svg = svg_chart(three_years, odd);
    EXPECT_THAT(svg, Not(HasSubstr("<b>")));
    EXPECT_THAT(svg, HasSubstr(">&lt;b&gt;&quot;&amp;500</text>"));
}

// Every value of an attribute in the markup, as written.
std::vector<std::string> attribute_values(const std::string& svg, const std::string& name) {
    std::vector<std::string> values;
    // The leading space keeps a search for x from matching inside cx or data attributes.
    const std::string key = " " + name + "=\"";
    for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
        const std::size_t from = at + key.size();
        // The value runs to the next double quote. Searching again from at + 1 finds each later
        // occurrence.
        values.push_back(svg.substr(from, svg.find('"', from) - from));
    }
    return values;
}

// The texts of the value axes' labels.
std::vector<std::string> value_labels(const std::string& svg) {
    std::vector<std::string> labels;
    for (const std::string& group : testing_support::split(svg, "<g class=\"value-labels\"")) {
        if (!group.starts_with(" "))
            continue; // before the first group
        // Only the text up to the group's closing tag is read, so labels elsewhere in the chart
        // are not counted.
        const std::string inside = group.substr(0, group.find("</g>"));
        for (std::size_t at = inside.find("\">"); at != std::string::npos;
             at = inside.find("\">", at + 1)) {
            const std::size_t end = inside.find("</text>", at);
            // A label is the text from the end of an opening tag to the next </text>. Text that
            // begins with a newline is skipped, because that tag encloses further markup rather
            // than a label.
            if (end != std::string::npos && inside.compare(at + 2, 1, "\n") != 0)
                labels.push_back(inside.substr(at + 2, end - at - 2));
        }
    }
    return labels;
}

// A year's profit of £10 beside funds of £5,000 is seen: its own scale
// gives its bar room, where the funds' scale would give it half a pixel.
TEST(SvgChart, TheSignatureOnAScaleOfItsOwn) {
    // The funds reach about £5,000, while year 2's signature is about £10.72. On the funds' axis
    // that bar would be a fraction of a pixel, and on its own axis, which rises to £350 to cover
    // 342.6, it gets at least 8 units.
    const std::vector<ChartYear> years = {{1, 503.1675, 342.614175, 342.614175},
                                          {2, 1529.27698275, 360.3, 10.721711956725},
                                          {3, 2616.4, 398.9, 30.5290969639512},
                                          {4, 3767.6, 458.9, 51.1221950313659},
                                          {5, 4987.4, 544.1, 72.5416116895918}};
    const std::string svg = svg_chart(years, uk);
    const std::size_t bar = svg.find("<rect data-year=\"2\"");
    ASSERT_NE(bar, std::string::npos);
    // Cutting the tag at its first '>' confines attribute_values to this one bar.
    const std::string tag = svg.substr(bar, svg.find('>', bar) - bar);
    // at(0) throws if the bar has no height, which fails the test.
    EXPECT_GE(std::stod(attribute_values(tag, "height").at(0)), 8.0) << tag;
    EXPECT_THAT(svg, HasSubstr(">£350</text>")) << "the signature's axis";
    EXPECT_THAT(svg, HasSubstr(">£5,000</text>")) << "the funds' axis";
}

struct ScaleCase {
    std::string_view name;
    double scale; // every amount a multiple of it
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}
class AnyFiniteAmounts : public ::testing::TestWithParam<ScaleCase> {};

// However large the amounts, the chart stays whole: no size below zero, every
// mark across the width between 0 and 100 per cent and down it inside the
// picture's height, and no value label longer than a short one.
TEST_P(AnyFiniteAmounts, KeepTheChartWholeAndInsideItsPicture) {
    // Every amount is a multiple of k. At 1e300 the largest, 2.6e300, is still finite.
    const double k = GetParam().scale;
    const std::vector<ChartYear> years = {{1, 0.5 * k, 0.34 * k, -0.12 * k},
                                          {2, 1.5 * k, 0.36 * k, 0.01 * k},
                                          {3, 2.6 * k, 0.4 * k, 0.3 * k}};
    const std::string svg = svg_chart(years, uk);
    ASSERT_FALSE(svg.empty());
    // The first height found is read as the whole picture's height, since the markup opens with
    // the svg element.
    const double height = std::stod(attribute_values(svg, "height").at(0));
    for (const char* size : {"width", "height", "r"})
        for (const std::string& value : attribute_values(svg, size))
            EXPECT_FALSE(value.starts_with("-")) << size << "=" << value;
    for (const char* across : {"x", "cx"})
        for (const std::string& value : attribute_values(svg, across))
            if (value.ends_with("%")) {
                EXPECT_GE(std::stod(value), 0) << across << "=" << value;
                EXPECT_LE(std::stod(value), 100) << across << "=" << value;
            }
    for (const char* down : {"y", "cy", "y1", "y2"})
        for (const std::string& value : attribute_values(svg, down)) {
            EXPECT_GE(std::stod(value), 0) << down << "=" << value;
            EXPECT_LE(std::stod(value), height) << down << "=" << value;
        }
    // Each case expects at least four value labels, none over 14 code points.
    const std::vector<std::string> labels = value_labels(svg);
    EXPECT_GE(labels.size(), 4u);
    for (const std::string& label : labels)
        EXPECT_LE(code_point_count(label), 14u) << label;
}

// The scales run from pounds up to 1e300, which keeps the largest amount within the double range.
INSTANTIATE_TEST_SUITE_P(Scales, AnyFiniteAmounts,
                         ::testing::Values(ScaleCase{"Pounds", 1}, ScaleCase{"Thousands", 1e3},
                                           ScaleCase{"LegendCutOffOnceFrom1e31", 1e31},
                                           ScaleCase{"NegativeWidthsOnceFrom1e73", 1e73},
                                           ScaleCase{"Premium1e75", 1e75},
                                           ScaleCase{"NearTheLargestDouble", 1e300}),
                         testing_support::by_case_name);

// A label too long for the axis is written shorter: the amount in general
// text in the currency layout, and cut with "…" when even that is too long.
TEST(SvgChart, LongValueLabelsShortened) {
    // A 2e75 fund cannot be written out in the 14 code points a label allows, so the expected text
    // is the general form £2E75. The zero tick stays £0.
    const std::vector<ChartYear> huge_year = {{1, 2e75, 1e75, {}}};
    const std::vector<std::string> labels = value_labels(svg_chart(huge_year, uk));
    EXPECT_THAT(labels, ::testing::Contains("£2E75"));
    EXPECT_THAT(labels, ::testing::Contains("£0"));
    const NumberSettings long_symbol{'.', ',', "Pounds sterling", 3, 8};
    const std::vector<std::string> cut = value_labels(svg_chart(huge_year, long_symbol));
    // The cut label is 13 code points, "2E75 Pounds s", then the ellipsis, making exactly 14.
    EXPECT_THAT(cut, ::testing::Contains("2E75 Pounds s\u2026"));
    for (const std::string& label : cut)
        EXPECT_EQ(code_point_count(label), 14u) << label;
}

TEST(SvgChart, NothingToDraw) {
    // No years gives an empty string rather than an empty picture.
    EXPECT_EQ(svg_chart({}, uk), "");
    const std::vector<ChartYear> too_large = {
        {1, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), {}}};
    EXPECT_EQ(svg_chart(too_large, uk), "");
}

} // namespace
} // namespace unitfund
