#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_settings.h"
#include "model/profit_test.h"
#include "texts/profit_explanation.h"

namespace unitfund {

struct ProfitColumn {
    std::string_view name; // header of the column, in the table and in the CSV
    double ProfitRow::*figure;
    ProfitFigure kind; // its name for people (the page's header) and its sentence
};

// The columns after the year, in the order they are printed.
inline constexpr std::array<ProfitColumn, profit_figure_count> profit_columns = {{
    {"in_force", &ProfitRow::in_force, ProfitFigure::InForce},
    {"cash_flow", &ProfitRow::cash_flow, ProfitFigure::CashFlow},
    {"profit", &ProfitRow::profit, ProfitFigure::Profit},
    {"reserve", &ProfitRow::reserve, ProfitFigure::Reserve},
    {"profit_after_reserves", &ProfitRow::profit_after_reserves,
     ProfitFigure::ProfitAfterReserves},
    {"signature", &ProfitRow::signature, ProfitFigure::Signature},
    {"discount", &ProfitRow::discount, ProfitFigure::Discount},
    {"discounted_signature", &ProfitRow::discounted_signature, ProfitFigure::DiscountedSignature},
    {"cumulative_npv", &ProfitRow::cumulative_npv, ProfitFigure::CumulativeNpv},
}};

// The summary's lines in their order: the name in the outputs, the name for
// people, and which figure (and so which sentence) it is.
struct SummaryLine {
    std::string_view name;
    std::string_view title;
    ProfitSummary figure;
};
inline constexpr std::array<SummaryLine, summary_figure_count> summary_lines = {{
    {"npv", "Net present value", ProfitSummary::Npv},
    {"epv_premiums", "Expected present value of the premiums", ProfitSummary::EpvPremiums},
    {"margin", "Profit margin", ProfitSummary::Margin},
    {"irr", "Internal rate of return", ProfitSummary::Irr},
    {"payback_year", "Discounted payback year", ProfitSummary::PaybackYear},
}};

// The summary figures in the order of summary_lines, each named as in the
// outputs, as text by `real_text` (the payback year as integer text); none
// for a figure that does not exist.
struct SummaryFigure {
    std::string_view name;
    std::optional<std::string> text;
};
std::vector<SummaryFigure> summary_figures(const ProfitTest& test,
                                           const std::function<std::string(double)>& real_text);

// The rows for people: the header, then one line per year, the year as
// integer text and every figure as the window's general number text,
// right-aligned like the walk's table. With no rows, the header alone:
//   "year  in_force  cash_flow  profit  reserve  profit_after_reserves ...\n"
// With the default policy's first year, "," as decimal separator:
//   "   1         1        375  342,614175        0 ...\n"
std::string profit_rows_text(std::span<const ProfitRow> rows, const NumberSettings& settings);

// The summary for people: one line per figure, its name, then its general
// number text ("none" for a missing figure), the values right-aligned:
//   "npv            423.225093779223\n"
//   "epv_premiums             4095.1\n"
//   "margin        0.103349147463853\n"
//   "irr                        none\n"
//   "payback_year                  1\n"
std::string profit_summary_text(const ProfitTest& test, const NumberSettings& settings);

// Rows, an empty line, then the summary.
std::string profit_table_text(const ProfitTest& test, const NumberSettings& settings);

// The rows as CSV, as csv_text writes the walk (csv_record): the header,
// then one record per year, every figure its shortest_text:
//   "year,in_force,...,cumulative_npv\r\n"
//   "1,1,375,342.614175,0,342.614175,342.614175,0.9090909090909091,...\r\n"
std::string profit_rows_csv(std::span<const ProfitRow> rows);

// The rows, one empty line, then "name,value" and one record per summary
// figure: "npv,423.2250937792228", ..., "margin," for a missing one,
// "payback_year,1".
std::string profit_csv_text(const ProfitTest& test);

} // namespace unitfund
