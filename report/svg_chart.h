#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_settings.h"

namespace unitfund {

// What the chart draws of one completed policy year.
struct ChartYear {
    std::int32_t year = 0;
    double unit_fund = 0;            // at the year's end
    double sterling_fund = 0;        // at the year's end
    std::optional<double> signature; // the profit signature, when the profit test ran
};

// The colours of the chart's marks, as the SVG writes them ("#rrggbb"). The
// two lines differ in dash and marker as well, so that they stay apart when
// printed in grey or seen without colour.
inline constexpr std::string_view unit_fund_colour = "#0072b2";
inline constexpr std::string_view sterling_fund_colour = "#d55e00";
inline constexpr std::string_view signature_colour = "#7fc9a8";

// Round-number ticks for an axis that must show every value from `low` to
// `high`: equally spaced by the smallest step of 1, 2 or 5 times a power of
// ten that is at least `min_step` and needs at most `max_intervals` intervals
// (at least one) from a multiple of the step at or below `low` to one at or
// above `high`. Each tick is its multiple of the step, in increasing order.
// No ticks when low > high, when either is not finite, when max_intervals is 0
// or min_step is not a positive finite number, and when no step fits: the
// ticks themselves would not be finite (a range near the largest double), or
// one interval is asked for a range on both sides of zero (it needs two).
//   (0, 1529, 6, 1) -> 0 500 1000 1500 2000      (-45, 360, 6, 1) -> -100 0 100 ... 400
//   (0, 0, 6, 1) -> 0 1      (7, 7, 6, 1) -> 7 8      (-3, -3, 6, 1) -> -3 -2
//   (0, 0.3, 6, 0.01) -> 0 0.05 0.1 ... 0.3 (by 0.05, the smallest step within 6)
//   (1, 101, 10, 1) -> 0 20 40 60 80 100 120
std::vector<double> round_ticks(double low, double high, std::size_t max_intervals,
                                double min_step);

// The chart as one inline <svg> element, as wide as the page gives it and
// of a fixed height in CSS pixels: the unit fund and the sterling fund as
// lines over the years, and beneath them, on a value axis of its own, the
// profit signature as bars from zero, so that a few pounds of it show beside
// thousands in the funds. Across the width the years' places are shares of
// it, while texts (12 pixels), lines and markers keep their size at any
// width, a phone's too. Each value axis takes in zero and has round-number
// ticks in currency text (whole units, so no step below 1), each label above
// its grid line at the left; a label longer than 14 characters is the amount
// in general text in the currency layout ("£2E75"), cut with "…" when still
// too long, so any finite amounts keep the chart whole and inside its
// picture. The years along the bottom, and a legend. For screen readers the
// element is one image (role="img") named by its title, with every year's
// figures read out in its description. An amount that is not finite is left
// out (its line breaks there). Empty when there is no year, or when the
// amounts are too large for finite ticks.
std::string svg_chart(std::span<const ChartYear> years, const NumberSettings& settings);

} // namespace unitfund
