/*
 * Turns the rows of a policy walk into a profit test run, and writes the test's rows and summary
 * figures as aligned text or as CSV. run_profit_test walks the policy first and stops at the
 * walk's failure. profit_test_of_walk copies each year's figures into ProfitYear, takes the
 * premium and interest from the first row, reads the risk discount and runs profit_test, turning a
 * PolicyError into the run's failure. Both writers go through profit_columns for the rows and
 * summary_figures for the summary, so both outputs keep the same names and order.
 */
#include "cli/profit_table.h"

#include <algorithm>

#include "cli/csv_text.h"
#include "cli/table_text.h"
#include "cli/walk.h"
#include "model/conversions.h"
#include "model/errors.h"
#include "texts/amount_text.h"
#include "texts/utf8.h"

namespace unitfund {

namespace {

constexpr std::string_view line_end = "\r\n"; // as the walk's CSV
constexpr std::string_view missing_text = "none";

} // namespace

std::vector<ProfitYear> profit_years(std::span<const YearRow> rows) {
    std::vector<ProfitYear> years;
    // There is one ProfitYear per row, in the rows' order; reserving first means the whole copy
    // needs only one allocation.
    years.reserve(rows.size());
    for (const YearRow& row : rows)
        years.push_back({.non_allocation = row.non_allocation,
                         .spread = row.spread,
                         .expenses = row.expenses,
                         .amc = row.amc,
                         .death_benefit = row.death_benefit,
                         .mortality_rate = row.mortality_rate});
    return years;
}

ProfitRun run_profit_test(const AssumptionTexts& texts, std::string_view risk_discount_text,
                          bool zeroise, const NumberSettings& settings) {
    const PolicyWalk walk = walk_policy(texts, settings);
    // On a failed walk the run has no years and a default basis as well as no test.
    if (walk.failure) {
        ProfitRun run;
        run.failure = walk.failure;
        return run;
    }
    return profit_test_of_walk(walk.rows, risk_discount_text, zeroise, settings);
}

ProfitRun profit_test_of_walk(std::span<const YearRow> rows, std::string_view risk_discount_text,
                              bool zeroise, const NumberSettings& settings) {
    ProfitRun run;
    run.years = profit_years(rows);
    // A walk that ran to its end completed year 1 at least; every year
    // showed the same premium and credited the same interest.
    if (!rows.empty()) {
        run.basis.premiums = rows.front().premium;
        run.basis.sterling_i = rows.front().sterling_i;
    }
    run.basis.zeroise = zeroise;
    // The years and the first-row basis are set before anything here can throw, so a run that
    // fails on its discount text or in the test still carries them with its message. A PolicyError
    // from either call becomes run.failure and leaves run.test empty.
    try {
        run.basis.risk_discount = decimal_from_text(risk_discount_text, settings);
        run.test = profit_test(run.years, run.basis);
    } catch (const PolicyError& error) {
        run.failure = error.message();
    }
    return run;
}

std::vector<SummaryFigure> summary_figures(const ProfitTest& test,
                                           const std::function<std::string(double)>& real_text) {
    // A figure that may not exist goes through real_text only when present; a missing one stays
    // missing.
    const auto maybe = [&](const std::optional<double>& figure) -> std::optional<std::string> {
        if (!figure)
            return std::nullopt;
        return real_text(*figure);
    };
    // This order is the line order of both summaries. The payback year always goes through
    // integer_text, never real_text, so it is a whole number in every output.
    return {
        {"npv", real_text(test.npv)},
        {"epv_premiums", real_text(test.epv_premiums)},
        {"margin", maybe(test.margin)},
        {"irr", maybe(test.irr)},
        {"payback_year",
         test.payback_year ? std::optional(integer_text(*test.payback_year)) : std::nullopt},
    };
}

std::string profit_rows_text(std::span<const ProfitRow> rows, const NumberSettings& settings) {
    std::vector<std::vector<std::string>> lines;
    // The header and every data row come from the same profit_columns, so column names and figures
    // cannot fall out of step.
    std::vector<std::string> header{std::string(year_column_name)};
    for (const ProfitColumn& column : profit_columns)
        header.emplace_back(column.name);
    lines.push_back(std::move(header));
    for (const ProfitRow& row : rows) {
        std::vector<std::string> line{integer_text(row.year)};
        for (const ProfitColumn& column : profit_columns)
            line.push_back(general_text(row.*column.figure, settings));
        lines.push_back(std::move(line));
    }
    return right_aligned_text(lines);
}

std::string profit_summary_text(const ProfitTest& test, const NumberSettings& settings) {
    const std::vector<SummaryFigure> figures =
        summary_figures(test, [&](double x) { return general_text(x, settings); });
    // Each value is measured in code points, so a multi-byte decimal separator does not push its
    // column out of line; names are measured in bytes.
    std::size_t name_width = 0;
    std::size_t value_width = 0;
    for (const SummaryFigure& figure : figures) {
        name_width = std::max(name_width, figure.name.size());
        value_width = std::max(value_width,
                               code_point_count(figure.text.value_or(std::string(missing_text))));
    }
    std::string text;
    for (const SummaryFigure& figure : figures) {
        const std::string value = figure.text.value_or(std::string(missing_text));
        text += figure.name;
        // This puts two spaces after the longest name and right-aligns each value under the widest
        // one. With "epv_premiums" (12) and "0.103349147463853" (17) the widest, "npv" with
        // "423.225093779223" gets 12 − 3 + 2 + 17 − 16 = 12 spaces.
        text.append(name_width - figure.name.size() + 2 + value_width - code_point_count(value),
                    ' ');
        text += value + "\n";
    }
    return text;
}

std::string profit_table_text(const ProfitTest& test, const NumberSettings& settings) {
    return profit_rows_text(test.rows, settings) + "\n" + profit_summary_text(test, settings);
}

// Unlike the text table, this takes no NumberSettings: every figure is its shortest_text, and
// fields are neither padded nor quoted.
std::string profit_rows_csv(std::span<const ProfitRow> rows) {
    std::string text(year_column_name);
    for (const ProfitColumn& column : profit_columns)
        text += ',' + std::string(column.name);
    text += line_end;
    for (const ProfitRow& row : rows) {
        text += integer_text(row.year);
        for (const ProfitColumn& column : profit_columns)
            text += ',' + shortest_text(row.*column.figure);
        text += line_end;
    }
    return text;
}

std::string profit_csv_text(const ProfitTest& test) {
    std::string text = profit_rows_csv(test.rows);
    text += line_end;
    text += "name,value";
    text += line_end;
    for (const SummaryFigure& figure : summary_figures(test, shortest_text))
        text += std::string(figure.name) + "," + figure.text.value_or("") + std::string(line_end);
    return text;
}

} // namespace unitfund
