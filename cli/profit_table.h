#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/year_row.h"
#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/profit_test.h"

namespace unitfund {

// The profit test of a whole walk, with what it was worked out from.
struct ProfitRun {
    std::vector<ProfitYear> years; // the walk's completed years, as the test read them
    ProfitBasis basis{};
    std::optional<ProfitTest> test;     // none when anything failed
    std::optional<std::string> failure; // the model's message, if anything failed
};

// Walks the policy as walk_policy does, then reads the risk discount text by
// the decimal conversion, then runs the profit test on the walk's years; the
// first failure in that order ends it with its message and no test. So a bad
// assumption text is reported before a bad risk discount text, and a walk
// that stops before its term has no profit test.
ProfitRun run_profit_test(const AssumptionTexts& texts, std::string_view risk_discount_text,
                          bool zeroise, const NumberSettings& settings);

// The same for the rows of a walk that ran its term, so that a caller that
// has walked already need not walk again.
ProfitRun profit_test_of_walk(std::span<const YearRow> rows, std::string_view risk_discount_text,
                              bool zeroise, const NumberSettings& settings);

// What the profit test reads of each year of the walk.
std::vector<ProfitYear> profit_years(std::span<const YearRow> rows);

struct ProfitColumn {
    std::string_view name; // header of the column, in the table and in the CSV
    double ProfitRow::*figure;
};

// The columns after the year, in the order they are printed.
inline constexpr std::array<ProfitColumn, 9> profit_columns = {{
    {"in_force", &ProfitRow::in_force},
    {"cash_flow", &ProfitRow::cash_flow},
    {"profit", &ProfitRow::profit},
    {"reserve", &ProfitRow::reserve},
    {"profit_after_reserves", &ProfitRow::profit_after_reserves},
    {"signature", &ProfitRow::signature},
    {"discount", &ProfitRow::discount},
    {"discounted_signature", &ProfitRow::discounted_signature},
    {"cumulative_npv", &ProfitRow::cumulative_npv},
}};

// The summary figures in their order, each named as in the outputs, as text
// by `real_text` (the payback year as integer text); none for a figure that
// does not exist.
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

// The rows as CSV, as csv_text writes the walk: the header, then one record
// per year, every figure its shortest_text, CR LF line ends:
//   "year,in_force,...,cumulative_npv\r\n"
//   "1,1,375,342.614175,0,342.614175,342.614175,0.9090909090909091,...\r\n"
std::string profit_rows_csv(std::span<const ProfitRow> rows);

// The rows, one empty line, then "name,value" and one record per summary
// figure: "npv,423.2250937792228", ..., "margin," for a missing one,
// "payback_year,1".
std::string profit_csv_text(const ProfitTest& test);

} // namespace unitfund
