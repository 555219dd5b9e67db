#pragma once

#include <array>
#include <cstdint>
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

// How the report writes a figure for the reader (amount_text.h): money to
// the penny in currency text, a probability or a discount factor to six
// decimals, a ratio as a percentage to two, a year as an integer. The table
// tool's table and CSV keep every figure's full value.
enum class FigureForm : std::uint8_t { Money, Factor, Percent, Year };

// With UK settings: (Money, 342.614175) -> "£342.61"   (Factor, 1 / 1.1) -> "0.909091"
//   (Percent, 0.103349147463853) -> "10.33 %"   (Year, 3) -> "3"
std::string figure_text(FigureForm form, double value, const NumberSettings& settings);

struct ProfitColumn {
    std::string_view name; // header of the column, in the table and in the CSV
    double ProfitRow::*figure;
    ProfitFigure kind; // its name for people (the page's header) and its sentence
    FigureForm form;   // how the report writes it
};

// The columns after the year, in the order they are printed.
inline constexpr std::array<ProfitColumn, profit_figure_count> profit_columns = {{
    {"in_force", &ProfitRow::in_force, ProfitFigure::InForce, FigureForm::Factor},
    {"cash_flow", &ProfitRow::cash_flow, ProfitFigure::CashFlow, FigureForm::Money},
    {"surrender", &ProfitRow::surrender, ProfitFigure::Surrender, FigureForm::Money},
    {"profit", &ProfitRow::profit, ProfitFigure::Profit, FigureForm::Money},
    {"reserve", &ProfitRow::reserve, ProfitFigure::Reserve, FigureForm::Money},
    {"profit_after_reserves", &ProfitRow::profit_after_reserves, ProfitFigure::ProfitAfterReserves,
     FigureForm::Money},
    {"signature", &ProfitRow::signature, ProfitFigure::Signature, FigureForm::Money},
    {"discount", &ProfitRow::discount, ProfitFigure::Discount, FigureForm::Factor},
    {"discounted_signature", &ProfitRow::discounted_signature, ProfitFigure::DiscountedSignature,
     FigureForm::Money},
    {"cumulative_npv", &ProfitRow::cumulative_npv, ProfitFigure::CumulativeNpv, FigureForm::Money},
}};

// The columns a profit test shows: every one of profit_columns, but the
// surrender profit only when some year has withdrawals, so that a policy
// without them has the columns it has always had.
std::vector<ProfitColumn> shown_profit_columns(bool withdrawals);

// The summary's lines in their order: the name in the outputs, the name for
// people, which figure (and so which sentence) it is, and how the report
// writes it.
struct SummaryLine {
    std::string_view name;
    std::string_view title;
    ProfitSummary figure;
    FigureForm form;
};
inline constexpr std::array<SummaryLine, summary_figure_count> summary_lines = {{
    {"npv", "Net present value", ProfitSummary::Npv, FigureForm::Money},
    {"epv_premiums", "Expected present value of the premiums", ProfitSummary::EpvPremiums,
     FigureForm::Money},
    {"margin", "Profit margin", ProfitSummary::Margin, FigureForm::Percent},
    {"irr", "Internal rate of return", ProfitSummary::Irr, FigureForm::Percent},
    {"payback_year", "Discounted payback year", ProfitSummary::PaybackYear, FigureForm::Year},
}};

// A summary figure's value; none for one that does not exist. The payback
// year is a whole number.
std::optional<double> summary_value(const ProfitTest& test, ProfitSummary figure);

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
// integer text and every figure of shown_profit_columns(withdrawals) as the
// window's general number text, right-aligned like the walk's table. With no
// rows, the header alone:
//   "year  in_force  cash_flow  profit  reserve  profit_after_reserves ...\n"
// With the default policy's first year, "," as decimal separator:
//   "   1         1        375  342,614175        0 ...\n"
// With withdrawals, "surrender" follows "cash_flow".
std::string profit_rows_text(std::span<const ProfitRow> rows, bool withdrawals,
                             const NumberSettings& settings);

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
// then one record per year, every figure of shown_profit_columns(withdrawals)
// its shortest_text:
//   "year,in_force,...,cumulative_npv\r\n"
//   "1,1,375,342.614175,0,342.614175,342.614175,0.9090909090909091,...\r\n"
std::string profit_rows_csv(std::span<const ProfitRow> rows, bool withdrawals);

// The rows, one empty line, then "name,value" and one record per summary
// figure: "npv,423.2250937792228", ..., "margin," for a missing one,
// "payback_year,1".
std::string profit_csv_text(const ProfitTest& test);

} // namespace unitfund
