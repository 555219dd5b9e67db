/*
 * Writes the profit test's rows and summary as text for people, as CSV, and as single figures in
 * the report's forms. The shown columns decide both the header and every row's cells, so each line
 * has as many cells as the header. Summary values go through summary_figures, whose real_text
 * callback picks the number form: general_text for the table, shortest_text for the CSV. A missing
 * figure becomes "none" in the table and an empty field in the CSV.
 */
#include "report/profit_table.h"

#include <algorithm>

#include "report/csv_text.h"
#include "report/table_text.h"
#include "report/walk_columns.h"
#include "texts/amount_text.h"
#include "texts/shortest_text.h"
#include "texts/utf8.h"

namespace unitfund {

namespace {

// The table writes this for a summary figure with no value, and its width counts when the value
// column is sized.
constexpr std::string_view missing_text = "none";

} // namespace

std::string figure_text(FigureForm form, double value, const NumberSettings& settings) {
    switch (form) {
    case FigureForm::Money:
        return currency_penny_text(value, settings);
    case FigureForm::Factor:
        return fixed_decimals_text(value, 6, settings);
    case FigureForm::Percent:
        return percent_text(value, settings);
    case FigureForm::Year:
        break;
    }
    // Year leaves the switch and reaches this line; the cast truncates toward zero, so 3.0 gives
    // "3".
    return integer_text(static_cast<std::int32_t>(value));
}

std::vector<ProfitColumn> shown_profit_columns(bool withdrawals) {
    std::vector<ProfitColumn> columns;
    // Keeps profit_columns' order; the Surrender column is the only one ever left out.
    for (const ProfitColumn& column : profit_columns)
        if (withdrawals || column.kind != ProfitFigure::Surrender)
            columns.push_back(column);
    return columns;
}

std::optional<double> summary_value(const ProfitTest& test, ProfitSummary figure) {
    switch (figure) {
    case ProfitSummary::Npv:
        return test.npv;
    case ProfitSummary::EpvPremiums:
        return test.epv_premiums;
    case ProfitSummary::Margin:
        return test.margin;
    case ProfitSummary::Irr:
        return test.irr;
    case ProfitSummary::PaybackYear:
        break;
    }
    // The payback year is optional in the test; when present, it converts to double like the other
    // figures.
    if (!test.payback_year)
        return std::nullopt;
    return *test.payback_year;
}

std::vector<SummaryFigure> summary_figures(const ProfitTest& test,
                                           const std::function<std::string(double)>& real_text) {
    std::vector<SummaryFigure> figures;
    for (const SummaryLine& line : summary_lines) {
        std::optional<std::string> text;
        // The if-initializer leaves text empty for a missing figure; the payback year always gets
        // integer text, whatever real_text does.
        if (const std::optional<double> value = summary_value(test, line.figure))
            text = line.figure == ProfitSummary::PaybackYear
                       ? integer_text(static_cast<std::int32_t>(*value))
                       : real_text(*value);
        figures.push_back({line.name, std::move(text)});
    }
    return figures;
}

std::string profit_rows_text(std::span<const ProfitRow> rows, bool withdrawals,
                             const NumberSettings& settings) {
    const std::vector<ProfitColumn> columns = shown_profit_columns(withdrawals);
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> header{std::string(year_column_name)};
    for (const ProfitColumn& column : columns)
        header.emplace_back(column.name);
    lines.push_back(std::move(header));
    for (const ProfitRow& row : rows) {
        std::vector<std::string> line{integer_text(row.year)};
        for (const ProfitColumn& column : columns)
            line.push_back(general_text(row.*column.figure, settings));
        lines.push_back(std::move(line));
    }
    return right_aligned_text(lines);
}

std::string profit_summary_text(const ProfitTest& test, const NumberSettings& settings) {
    const std::vector<SummaryFigure> figures =
        summary_figures(test, [&](double x) { return general_text(x, settings); });
    // Names are measured in bytes, values in code points, so a multi-byte character in a value
    // counts as one column.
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
        // Every value ends at the same column, with at least two spaces after the longest name:
        // with name_width 12 and value_width 17, "irr" before "none" gets 12 - 3 + 2 + 17 - 4 = 24
        // spaces.
        text.append(name_width - figure.name.size() + 2 + value_width - code_point_count(value),
                    ' ');
        text += value + "\n";
    }
    return text;
}

std::string profit_table_text(const ProfitTest& test, const NumberSettings& settings) {
    return profit_rows_text(test.rows, test.withdrawals, settings) + "\n" +
           profit_summary_text(test, settings);
}

std::string profit_rows_csv(std::span<const ProfitRow> rows, bool withdrawals) {
    const std::vector<ProfitColumn> columns = shown_profit_columns(withdrawals);
    std::vector<std::string> fields{std::string(year_column_name)};
    for (const ProfitColumn& column : columns)
        fields.emplace_back(column.name);
    std::string text = csv_record(fields);
    for (const ProfitRow& row : rows) {
        fields = {integer_text(row.year)};
        for (const ProfitColumn& column : columns)
            fields.push_back(shortest_text(row.*column.figure));
        text += csv_record(fields);
    }
    return text;
}

std::string profit_csv_text(const ProfitTest& test) {
    // The empty record puts a blank line between the rows and the summary's own header.
    std::string text = profit_rows_csv(test.rows, test.withdrawals) + csv_record({});
    text += csv_record(std::vector<std::string>{"name", "value"});
    // With shortest_text as real_text, summary values keep their full value; a missing figure's
    // empty text leaves the value field empty.
    for (const SummaryFigure& figure : summary_figures(test, shortest_text))
        text += csv_record(
            std::vector<std::string>{std::string(figure.name), figure.text.value_or("")});
    return text;
}

} // namespace unitfund
