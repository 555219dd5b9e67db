#include "report/svg_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "model/number_chars.h"
#include "report/html_text.h"
#include "texts/amount_text.h"
#include "texts/utf8.h"

namespace unitfund {

std::vector<double> round_ticks(double low, double high, std::size_t max_intervals,
                                double min_step) {
    if (!std::isfinite(low) || !std::isfinite(high) || low > high || max_intervals == 0 ||
        !std::isfinite(min_step) || !(min_step > 0))
        return {};
    const double intervals_allowed = static_cast<double>(max_intervals);
    // Halved before subtracting, so that a range across the whole of double
    // does not overflow; the start is a power of ten below any step that fits.
    const double smallest_fit = std::max(min_step, (high / 2 - low / 2) / intervals_allowed * 2);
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
            if ((first + 1) * step <= low)
                ++first;
            double last = std::ceil(high / step);
            if ((last - 1) * step >= high && last - 1 > first)
                --last;
            if (last == first)
                last = first + 1; // a range of one value still needs an interval
            if (last - first > intervals_allowed)
                continue;
            std::vector<double> ticks;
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

// The picture is as wide as the page gives it and of a fixed height, in CSS
// pixels: the plots stretch across the width (their x positions are
// percentages of it) while texts, lines and markers keep their size, so the
// texts read the same on a phone as on a wide screen.
constexpr double font_size = 12;
constexpr double average_glyph_width = 7; // of the 12-pixel sans-serif texts, roughly
constexpr double side_inset = 3;          // per cent of the width, either side of the plots
constexpr std::size_t max_value_intervals = 7;
constexpr std::size_t max_year_labels = 12;
// A value label longer than this is written shorter (value_label).
constexpr std::size_t longest_value_label = 14;

constexpr double legend_baseline = 18;
constexpr double funds_top = 44;
constexpr double funds_height = 240;
constexpr double year_label_drop = 18; // below a plot's bottom
constexpr double axis_title_drop = 40; // the same
constexpr double signature_title_drop = 52;
constexpr double signature_plot_drop = 80;
constexpr double signature_height = 280;
constexpr double bottom_margin = 12; // below the axis title

// A number with `decimals` decimals and "." whatever the locale.
std::string number(double value, int decimals) {
    std::array<char, 32> buffer;
    const auto result =
        double_to_fixed_chars(buffer.data(), buffer.data() + buffer.size(), value, decimals);
    return std::string(buffer.data(), result.ptr);
}

// A length in pixels, to a tenth.
std::string px(double value) {
    return number(value, 1);
}

// A share of the picture's width, to a thousandth of a per cent.
std::string percent(double value) {
    return number(value, 3) + "%";
}

std::string attribute(std::string_view name, const std::string& value) {
    std::string text = " ";
    text.append(name).append("=\"").append(value).append("\"");
    return text;
}

// From a value to the pixel row it is drawn at, between a plot's ticks.
struct ValueScale {
    double low, high;   // the first and last tick
    double bottom, top; // where they are drawn

    double operator()(double value) const {
        // Halved before subtracting, as in round_ticks, so huge ranges stay finite.
        const double share = (value / 2 - low / 2) / (high / 2 - low / 2);
        return bottom + share * (top - bottom);
    }
};

// Each year has a band of its own across the width, its bar in the middle
// and the lines' points above that; as per cent of the width.
struct YearScale {
    std::int32_t first_year;
    std::size_t count;

    double band() const { return (100 - 2 * side_inset) / static_cast<double>(count); }
    double operator()(std::int32_t year) const {
        return side_inset + (static_cast<double>(year - first_year) + 0.5) * band();
    }
};

std::string text_element(const std::string& x, double y, std::string_view anchor,
                         const std::string& text) {
    return "<text" + attribute("x", x) + attribute("y", px(y)) +
           (anchor == "start" ? std::string() : attribute("text-anchor", std::string(anchor))) +
           ">" + html_escaped(text) + "</text>\n";
}

// The first `count` characters of a UTF-8 text.
std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        const bool lead = (static_cast<unsigned char>(text[end]) & 0xc0) != 0x80;
        if (lead && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

// A value axis's label: currency text while it is short enough, else the
// amount in general text in the currency layout ("£2E75"), and when even
// that is too long (a long currency symbol), its start and "…".
std::string value_label(double tick, const NumberSettings& settings) {
    std::string label = currency_text(tick, settings);
    if (code_point_count(label) <= longest_value_label)
        return label;
    label = in_currency_layout(general_text(std::abs(tick), settings), tick < 0, settings);
    if (code_point_count(label) <= longest_value_label)
        return label;
    return first_characters(label, longest_value_label - 1) + "\u2026";
}

// One plot: its value axis (grid lines, each labelled above its line at the
// left) and the years along its bottom.
struct Plot {
    std::vector<double> ticks;
    ValueScale y_of;

    static std::optional<Plot> of(double low, double high, double top, double height) {
        // Currency text shows whole units, so a step below 1 would repeat labels.
        std::vector<double> ticks = round_ticks(low, high, max_value_intervals, 1);
        if (ticks.empty())
            return std::nullopt;
        const ValueScale y_of{ticks.front(), ticks.back(), top + height, top};
        return Plot{std::move(ticks), y_of};
    }

    double bottom() const { return y_of.bottom; }

    // The grid lines, under the marks, and the year labels.
    std::string grid(const YearScale& x_of_year, std::span<const ChartYear> years) const {
        std::string svg;
        for (const double tick : ticks) {
            const double y = y_of(tick);
            svg += "<line x1=\"0\"" + attribute("y1", px(y)) + " x2=\"100%\"" +
                   attribute("y2", px(y)) + " stroke=\"" + (tick == 0 ? "#555" : "#ddd") +
                   "\" stroke-width=\"1\"/>\n";
        }
        // Year labels, at round steps when the years are many.
        const std::vector<double> year_ticks =
            round_ticks(0, static_cast<double>(years.size()), max_year_labels, 1);
        const auto label_step = static_cast<std::int64_t>(year_ticks[1] - year_ticks[0]);
        for (const ChartYear& year : years) {
            const auto offset = static_cast<std::int64_t>(year.year) - years.front().year + 1;
            if (offset == 1 || offset % label_step == 0)
                svg += text_element(percent(x_of_year(year.year)), bottom() + year_label_drop,
                                    "middle", integer_text(year.year));
        }
        return svg;
    }

    // The value labels, over the marks, each with a white rim that keeps it
    // readable over a line or a bar.
    std::string value_labels(const NumberSettings& settings) const {
        std::string svg = "<g class=\"value-labels\" stroke=\"#fff\" stroke-width=\"3\" "
                          "stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
        for (const double tick : ticks)
            svg += text_element(percent(0), y_of(tick) - 4, "start", value_label(tick, settings));
        return svg + "</g>\n";
    }
};

// A line through the years' finite amounts, broken where one is not finite,
// for a viewport whose x runs 0 to 100 across the width and whose y is the
// picture's pixels; the stroke keeps its width however the viewport stretches.
std::string fund_line(std::span<const ChartYear> years, double ChartYear::*amount,
                      const YearScale& x_of_year, const ValueScale& y_of, std::string_view colour,
                      bool dashed) {
    std::string path;
    char command = 'M';
    for (const ChartYear& year : years) {
        const double value = year.*amount;
        if (!std::isfinite(value)) {
            command = 'M';
            continue;
        }
        path += command;
        path += number(x_of_year(year.year), 3) + "," + px(y_of(value)) + " ";
        command = 'L';
    }
    return "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + std::string(colour) +
           "\" stroke-width=\"3\" stroke-linejoin=\"round\"" +
           (dashed ? " stroke-dasharray=\"8 4\"" : "") +
           " vector-effect=\"non-scaling-stroke\"/>\n";
}

// The line's markers, at their points but of a fixed size: circles for the
// unit fund, squares for the sterling fund.
std::string fund_markers(std::span<const ChartYear> years, double ChartYear::*amount,
                         const YearScale& x_of_year, const ValueScale& y_of,
                         std::string_view colour, bool square) {
    std::string svg;
    for (const ChartYear& year : years) {
        const double value = year.*amount;
        if (!std::isfinite(value))
            continue;
        const std::string x = percent(x_of_year(year.year));
        const double y = y_of(value);
        svg += square ? "<rect" + attribute("x", x) + attribute("y", px(y - 4.5)) +
                            " width=\"9\" height=\"9\" transform=\"translate(-4.5 0)\""
                      : "<circle" + attribute("cx", x) + attribute("cy", px(y)) + " r=\"5\"";
        svg += " fill=\"" + std::string(colour) + "\"/>\n";
    }
    return svg;
}

// "Unit fund at the year's end: year 1 £503, year 2 £1,529."
std::string read_out(std::string_view name, std::span<const ChartYear> years,
                     const std::function<std::optional<double>(const ChartYear&)>& amount,
                     const NumberSettings& settings) {
    std::string text(name);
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

// The range a plot must show: zero, so that bars stand on it and the funds
// are seen from nothing, and every finite amount.
struct Range {
    double low = 0, high = 0;
    void take_in(double value) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
};

} // namespace

std::string svg_chart(std::span<const ChartYear> years, const NumberSettings& settings) {
    if (years.empty())
        return {};
    const bool has_signature =
        std::any_of(years.begin(), years.end(), [](const ChartYear& y) { return y.signature; });

    Range funds;
    Range signature;
    for (const ChartYear& year : years) {
        funds.take_in(year.unit_fund);
        funds.take_in(year.sterling_fund);
        if (year.signature)
            signature.take_in(*year.signature);
    }
    const std::optional<Plot> funds_plot = Plot::of(funds.low, funds.high, funds_top, funds_height);
    // The signature has a plot and a scale of its own beneath the funds',
    // so that a year's few pounds are seen beside thousands in the funds.
    const double signature_top = funds_top + funds_height + signature_plot_drop;
    std::optional<Plot> signature_plot;
    if (has_signature)
        signature_plot = Plot::of(signature.low, signature.high, signature_top, signature_height);
    if (!funds_plot || (has_signature && !signature_plot))
        return {};
    const Plot& last_plot = has_signature ? *signature_plot : *funds_plot;
    const double height = last_plot.bottom() + axis_title_drop + bottom_margin;
    const YearScale x_of_year{years.front().year, years.size()};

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
        description += " " + read_out(
                                 "Profit signature", years,
                                 [](const ChartYear& y) { return y.signature; }, settings);

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\"" +
                      attribute("height", px(height)) + " role=\"img\" aria-label=\"" +
                      html_escaped(title) +
                      "\" aria-describedby=\"chart-description\" font-family=\"sans-serif\"" +
                      attribute("font-size", px(font_size)) + " fill=\"#222\">\n";
    svg += "<title>" + html_escaped(title) + "</title>\n";
    svg += "<desc id=\"chart-description\">" + html_escaped(description) + "</desc>\n";

    svg += funds_plot->grid(x_of_year, years);
    if (has_signature) {
        svg += signature_plot->grid(x_of_year, years);
        // Bars from zero, to the signature's own scale.
        const double zero = signature_plot->y_of(0);
        const double band = x_of_year.band();
        for (const ChartYear& year : years) {
            if (!year.signature || !std::isfinite(*year.signature))
                continue;
            const double y = signature_plot->y_of(*year.signature);
            svg += "<rect" + attribute("data-year", integer_text(year.year)) +
                   attribute("x", percent(x_of_year(year.year) - band * 0.3)) +
                   attribute("y", px(std::min(zero, y))) + attribute("width", percent(band * 0.6)) +
                   attribute("height", px(std::abs(y - zero))) + " fill=\"" +
                   std::string(signature_colour) + "\"/>\n";
        }
    }
    svg += text_element("50%", last_plot.bottom() + axis_title_drop, "middle", "Policy year");

    // The lines in a viewport stretched across the width, their markers over them.
    svg += "<svg width=\"100%\"" + attribute("height", px(height)) + " viewBox=\"0 0 100 " +
           px(height) + "\" preserveAspectRatio=\"none\" overflow=\"visible\">\n";
    svg += fund_line(years, &ChartYear::unit_fund, x_of_year, funds_plot->y_of, unit_fund_colour,
                     false);
    svg += fund_line(years, &ChartYear::sterling_fund, x_of_year, funds_plot->y_of,
                     sterling_fund_colour, true);
    svg += "</svg>\n";
    svg += fund_markers(years, &ChartYear::unit_fund, x_of_year, funds_plot->y_of, unit_fund_colour,
                        false);
    svg += fund_markers(years, &ChartYear::sterling_fund, x_of_year, funds_plot->y_of,
                        sterling_fund_colour, true);

    svg += funds_plot->value_labels(settings);
    if (has_signature)
        svg += signature_plot->value_labels(settings);

    // The funds' legend across the top; the signature's plot is named above it.
    double x = 0;
    const auto legend_item = [&](const std::string& swatch, std::string_view name) {
        svg += swatch + text_element(px(x + 30), legend_baseline + 4, "start", std::string(name));
        x += 30 + static_cast<double>(name.size()) * average_glyph_width + 24;
    };
    legend_item("<line" + attribute("x1", px(x)) + attribute("y1", px(legend_baseline)) +
                    attribute("x2", px(x + 24)) + attribute("y2", px(legend_baseline)) +
                    " stroke=\"" + std::string(unit_fund_colour) +
                    "\" stroke-width=\"3\"/><circle" + attribute("cx", px(x + 12)) +
                    attribute("cy", px(legend_baseline)) + " r=\"5\" fill=\"" +
                    std::string(unit_fund_colour) + "\"/>",
                "Unit fund");
    legend_item("<line" + attribute("x1", px(x)) + attribute("y1", px(legend_baseline)) +
                    attribute("x2", px(x + 24)) + attribute("y2", px(legend_baseline)) +
                    " stroke=\"" + std::string(sterling_fund_colour) +
                    "\" stroke-width=\"3\" stroke-dasharray=\"8 4\"/><rect" +
                    attribute("x", px(x + 7.5)) + attribute("y", px(legend_baseline - 4.5)) +
                    " width=\"9\" height=\"9\" fill=\"" + std::string(sterling_fund_colour) +
                    "\"/>",
                "Sterling fund");
    if (has_signature) {
        const double baseline = funds_top + funds_height + signature_title_drop;
        svg += "<rect x=\"0\"" + attribute("y", px(baseline - 11)) +
               " width=\"16\" height=\"14\" fill=\"" + std::string(signature_colour) + "\"/>" +
               "<text x=\"24\"" + attribute("y", px(baseline)) +
               " font-weight=\"bold\">Profit signature<tspan font-weight=\"normal\" "
               "fill=\"#555\">, on a scale of its own</tspan></text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace unitfund
