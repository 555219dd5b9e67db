/*
 * Draws an SVG chart of each policy year's unit fund and sterling fund, with profit signature bars
 * when any year has a signature. round_ticks picks axis steps of 1, 2 or 5 times a power of ten.
 * svg_chart uses it for the value axis, over a range that always takes in zero, and for spacing
 * the year labels. A Scale maps values and years to drawing units, fund_line draws each fund as a
 * path with markers, and read_out builds the accessible description. Grid and labels are drawn
 * first, then bars, then lines, then the legend, so later elements paint over earlier ones.
 */
#include "cli/svg_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>

#include "cli/html_text.h"
#include "texts/amount_text.h"
#include "texts/utf8.h"

namespace unitfund {

std::vector<double> round_ticks(double low, double high, std::size_t max_intervals,
                                double min_step) {
    // An empty result means no ticks can be given: a range that is not finite or is reversed, no
    // intervals allowed, or a step floor that is not positive.
    if (!std::isfinite(low) || !std::isfinite(high) || low > high || max_intervals == 0 ||
        !std::isfinite(min_step) || !(min_step > 0))
        return {};
    const double intervals_allowed = static_cast<double>(max_intervals);
    // Halved before subtracting, so that a range across the whole of double
    // does not overflow; the start is a power of ten below any step that fits.
    const double smallest_fit = std::max(min_step, (high / 2 - low / 2) / intervals_allowed * 2);
    // The loop ends either at the first step that fits or when the step overflows to infinity,
    // which returns nothing.
    for (int exponent = static_cast<int>(std::floor(std::log10(smallest_fit))) - 1;; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const double step = mantissa * power;
            if (!std::isfinite(step))
                return {};
            if (step < min_step)
                continue;
            // The quotients can be a rounding off a whole number; a tick that
            // would leave a whole step outside the range is not taken.
            double first = std::floor(low / step);
            // low / step can round down past a whole quotient. This moves the first tick up when
            // the next tick would still lie at or below low.
            if ((first + 1) * step <= low)
                ++first;
            double last = std::ceil(high / step);
            // This is the same correction at the top, but it never brings last down onto first.
            if ((last - 1) * step >= high && last - 1 > first)
                --last;
            // Example: when every amount is 0, step 1 gives first = last = 0, and this makes the
            // ticks 0 and 1.
            if (last == first)
                last = first + 1; // a range of one value still needs an interval
            // last − first is the number of intervals this step needs.
            if (last - first > intervals_allowed)
                continue;
            std::vector<double> ticks;
            // The index runs in double so that ticks far beyond the integer range can still be
            // counted.
            for (double index = first; index <= last; ++index) {
                const double tick = index * step;
                if (!std::isfinite(tick))
                    return {};
                ticks.push_back(tick);
            }
            return ticks;
        }
    }
}

namespace {

// The drawing's own units; the page scales the whole picture to its width.
constexpr double chart_width = 720;
constexpr double chart_height = 380;
constexpr double plot_top = 46;
constexpr double plot_bottom = 326;
constexpr double plot_right = 706;
constexpr double font_size = 12;
constexpr double average_glyph_width = 7; // of the 12-unit sans-serif digits, roughly
constexpr std::size_t max_value_intervals = 7;
constexpr std::size_t max_year_labels = 12;

// A coordinate with one decimal and "." whatever the locale.
std::string coordinate(double value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 1);
    // to_chars writes no terminator; the text ends at result.ptr.
    return std::string(buffer.data(), result.ptr);
}

std::string attribute(std::string_view name, double value) {
    return ' ' + std::string(name) + "=\"" + coordinate(value) + '"';
}

struct Scale {
    double low, high;      // the first and last tick
    double from_px, to_px; // where they are drawn

    // share is 0 at low and 1 at high. The value scale runs from plot_bottom to plot_top, so
    // larger amounts are drawn higher. Example: with ticks 0 to 2000, the value 500 maps to 326 +
    // 0.25 × (46 − 326) = 256.
    double operator()(double value) const {
        // Halved before subtracting, as in round_ticks, so huge ranges stay finite.
        const double share = (value / 2 - low / 2) / (high / 2 - low / 2);
        return from_px + share * (to_px - from_px);
    }
};

// A line through the years' finite amounts, broken where one is not finite,
// then its markers: circles for the unit fund, squares for the sterling fund.
std::string fund_line(std::span<const ChartYear> years, double ChartYear::*amount,
                      const Scale& x_of_year, const Scale& y_of, std::string_view colour,
                      bool dashed) {
    std::string path;
    // 'M' starts a new subpath. Resetting it after a non-finite amount lifts the pen, so the line
    // breaks there instead of joining across the gap.
    char command = 'M';
    for (const ChartYear& year : years) {
        const double value = year.*amount;
        if (!std::isfinite(value)) {
            command = 'M';
            continue;
        }
        path += command;
        path += coordinate(x_of_year(year.year)) + "," + coordinate(y_of(value)) + " ";
        command = 'L';
    }
    std::string svg = "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + std::string(colour) +
                      "\" stroke-width=\"3\" stroke-linejoin=\"round\"" +
                      (dashed ? " stroke-dasharray=\"8 4\"" : "") + "/>\n";
    // The markers come after the path so that they sit on top of it. They skip the same non-finite
    // years.
    for (const ChartYear& year : years) {
        const double value = year.*amount;
        if (!std::isfinite(value))
            continue;
        const double x = x_of_year(year.year);
        const double y = y_of(value);
        // The dashed line gets 9-unit squares centred on the point (hence −4.5); the solid line
        // gets circles of radius 5.
        svg += dashed ? "<rect" + attribute("x", x - 4.5) + attribute("y", y - 4.5) +
                            " width=\"9\" height=\"9\""
                      : "<circle" + attribute("cx", x) + attribute("cy", y) + " r=\"5\"";
        svg += " fill=\"" + std::string(colour) + "\"/>\n";
    }
    return svg;
}

// "Unit fund at the year's end: year 1 £503, year 2 £1,529."
std::string read_out(std::string_view name, std::span<const ChartYear> years,
                     const std::function<std::optional<double>(const ChartYear&)>& amount,
                     const NumberSettings& settings) {
    std::string text(name);
    // The first shown year follows ": " and every later one ", ". Years without an amount are left
    // out; when none has one, the text is the name and a full stop.
    std::string_view separator = ": ";
    for (const ChartYear& year : years) {
        const std::optional<double> value = amount(year);
        if (!value)
            continue;
        text += separator;
        text += "year " + integer_text(year.year) + " " + currency_text(*value, settings);
        separator = ", ";
    }
    return text + ".";
}

std::string text_element(double x, double y, std::string_view anchor, const std::string& text) {
    // The label is escaped before it is placed inside the element.
    return "<text" + attribute("x", x) + attribute("y", y) + " text-anchor=\"" +
           std::string(anchor) + "\">" + html_escaped(text) + "</text>\n";
}

} // namespace

std::string svg_chart(std::span<const ChartYear> years, const NumberSettings& settings) {
    // With no years there is no chart at all, so the empty string is returned.
    if (years.empty())
        return {};
    const bool has_signature =
        std::any_of(years.begin(), years.end(), [](const ChartYear& y) { return y.signature; });

    // The value axis takes in zero, so that the bars stand on it and the
    // funds are seen from nothing.
    double low = 0;
    double high = 0;
    // Non-finite amounts are skipped, so they neither stretch the axis nor reach round_ticks.
    const auto take_in = [&](double value) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    };
    for (const ChartYear& year : years) {
        take_in(year.unit_fund);
        take_in(year.sterling_fund);
        if (year.signature)
            take_in(*year.signature);
    }
    // Currency text shows whole units, so a step below 1 would repeat labels.
    const std::vector<double> value_ticks = round_ticks(low, high, max_value_intervals, 1);
    // round_ticks gives no ticks only when no step fits before overflowing; the chart is then left
    // out.
    if (value_ticks.empty())
        return {};
    std::vector<std::string> value_labels;
    std::size_t widest_label = 0;
    for (const double tick : value_ticks) {
        value_labels.push_back(currency_text(tick, settings));
        widest_label = std::max(widest_label, code_point_count(value_labels.back()));
    }
    // The plot starts just right of the widest value label. A widest label of 6 code points gives
    // 14 + 6 × 7 = 56.
    const double plot_left = 14 + static_cast<double>(widest_label) * average_glyph_width;
    const Scale y_of{value_ticks.front(), value_ticks.back(), plot_bottom, plot_top};

    // Each year has a band of its own, the bar in its middle and the lines'
    // points above it.
    const double first_year = years.front().year;
    const double band = (plot_right - plot_left) / static_cast<double>(years.size());
    // Each year maps to the middle of its band. Example: with two years from 1 and plot_left 56,
    // each band is 325 units wide and year 1 sits at 56 + 162.5 = 218.5.
    const Scale x_of_year{first_year - 0.5, first_year - 0.5 + static_cast<double>(years.size()),
                          plot_left, plot_right};

    const std::string title = has_signature
                                  ? "Unit fund and sterling fund at each year's end, with the "
                                    "profit signature"
                                  : "Unit fund and sterling fund at each year's end";
    std::string description =
        read_out(
            "Unit fund at the year's end", years,
            [](const ChartYear& y) { return std::optional<double>(y.unit_fund); }, settings) +
        " " +
        read_out(
            "Sterling fund at the year's end", years,
            [](const ChartYear& y) { return std::optional<double>(y.sterling_fund); }, settings);
    if (has_signature)
        description += ' ' + read_out(
                                 "Profit signature", years,
                                 [](const ChartYear& y) { return y.signature; }, settings);

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      coordinate(chart_width) + " " + coordinate(chart_height) +
                      "\" role=\"img\" aria-label=\"" + html_escaped(title) +
                      "\" aria-describedby=\"chart-description\" font-family=\"sans-serif\" "
                      "font-size=\"" +
                      coordinate(font_size) + "\" fill=\"#222\">\n";
    svg += "<title>" + html_escaped(title) + "</title>\n";
    svg += "<desc id=\"chart-description\">" + html_escaped(description) + "</desc>\n";

    // Grid and value labels.
    for (std::size_t i = 0; i < value_ticks.size(); ++i) {
        const double y = y_of(value_ticks[i]);
        svg += "<line" + attribute("x1", plot_left) + attribute("y1", y) +
               attribute("x2", plot_right) + attribute("y2", y) + " stroke=\"" +
               (value_ticks[i] == 0 ? "#555" : "#ddd") + "\" stroke-width=\"1\"/>\n";
        // Labels end 6 units left of the plot. The 4-unit drop puts a 12-unit glyph roughly
        // centred on its grid line.
        svg += text_element(plot_left - 6, y + 4, "end", value_labels[i]);
    }

    // Year labels, at round steps when the years are many.
    const std::vector<double> year_ticks =
        round_ticks(0, static_cast<double>(years.size()), max_year_labels, 1);
    const auto label_step = static_cast<std::int64_t>(year_ticks[1] - year_ticks[0]);
    for (const ChartYear& year : years) {
        // offset counts from 1 at the first year, so the first year is always labelled and then
        // every label_step-th year after it.
        const auto offset = static_cast<std::int64_t>(year.year) - years.front().year + 1;
        if (offset == 1 || offset % label_step == 0)
            svg += text_element(x_of_year(year.year), plot_bottom + 18, "middle",
                                integer_text(year.year));
    }
    svg += text_element((plot_left + plot_right) / 2, plot_bottom + 40, "middle", "Policy year");

    // Bars first, so that the lines stay on top of them.
    if (has_signature) {
        const double zero = y_of(0);
        for (const ChartYear& year : years) {
            if (!year.signature || !std::isfinite(*year.signature))
                continue;
            // A negative signature hangs down from the zero line: the top is whichever of the two
            // ends is higher, and the height is their distance.
            const double top = std::min(zero, y_of(*year.signature));
            const double height = std::abs(y_of(*year.signature) - zero);
            // Each bar is 60% of its band wide and centred on the year.
            svg += "<rect" + attribute("x", x_of_year(year.year) - band * 0.3) +
                   attribute("y", top) + attribute("width", band * 0.6) +
                   attribute("height", height) + " fill=\"" + std::string(signature_colour) +
                   "\"/>\n";
        }
    }
    // The same scales serve both funds, so the solid line with circles and the dashed line with
    // squares share one axis.
    svg += fund_line(years, &ChartYear::unit_fund, x_of_year, y_of, unit_fund_colour, false);
    svg += fund_line(years, &ChartYear::sterling_fund, x_of_year, y_of, sterling_fund_colour, true);

    // The legend, across the top.
    double x = plot_left;
    // The swatch is built before the call, from the x in effect then, so it always sits at the
    // start of its own item. The advance is 30 + name length × 7 + 24; for "Unit fund" that is
    // 117.
    const auto legend_item = [&](const std::string& swatch, std::string_view name) {
        svg += swatch + text_element(x + 30, 22, "start", std::string(name));
        x += 30 + static_cast<double>(name.size()) * average_glyph_width + 24;
    };
    legend_item("<line" + attribute("x1", x) + attribute("y1", 18) + attribute("x2", x + 24) +
                    attribute("y2", 18) + " stroke=\"" + std::string(unit_fund_colour) +
                    "\" stroke-width=\"3\"/><circle" + attribute("cx", x + 12) +
                    attribute("cy", 18) + " r=\"5\" fill=\"" + std::string(unit_fund_colour) +
                    "\"/>",
                "Unit fund");
    legend_item("<line" + attribute("x1", x) + attribute("y1", 18) + attribute("x2", x + 24) +
                    attribute("y2", 18) + " stroke=\"" + std::string(sterling_fund_colour) +
                    "\" stroke-width=\"3\" stroke-dasharray=\"8 4\"/><rect" +
                    attribute("x", x + 7.5) + attribute("y", 13.5) +
                    " width=\"9\" height=\"9\" fill=\"" + std::string(sterling_fund_colour) +
                    "\"/>",
                "Sterling fund");
    // The signature appears in the legend only when its bars were drawn.
    if (has_signature)
        legend_item("<rect" + attribute("x", x + 4) + attribute("y", 11) +
                        " width=\"16\" height=\"14\" fill=\"" + std::string(signature_colour) +
                        "\"/>",
                    "Profit signature");
    svg += "</svg>\n";
    return svg;
}

} // namespace unitfund
