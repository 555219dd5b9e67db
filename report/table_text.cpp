/*
 * Turns the walk's rows into lines of text cells, each a header line and then one line per year,
 * through walk_lines. table_text pads those lines into aligned columns with right_aligned_text,
 * and tab_separated_text joins the same cells with tabs, so the two outputs always show the same
 * cells.
 */
#include "report/table_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "texts/amount_text.h"
#include "texts/amounts.h"
#include "texts/utf8.h"

namespace unitfund {

namespace {

// The year comes first, then one cell per amount column, so every line from header_line and
// year_line has the same length.
constexpr std::size_t column_count = 1 + amount_columns.size();
using Line = std::vector<std::string>;

Line header_line() {
    Line line(column_count);
    line[0] = year_column_name;
    for (std::size_t c = 0; c < amount_columns.size(); ++c)
        line[c + 1] = amount_columns[c].name;
    return line;
}

Line year_line(const YearRow& row, const NumberSettings& settings) {
    Line line(column_count);
    line[0] = integer_text(row.year);
    for (std::size_t c = 0; c < amount_columns.size(); ++c) {
        const AmountColumn& column = amount_columns[c];
        // The column's member pointer picks out the YearRow field that record_step filled for it.
        line[c + 1] = amount_text(column.amount, row.*column.value, settings);
    }
    return line;
}

std::vector<Line> walk_lines(std::span<const YearRow> rows, const NumberSettings& settings) {
    std::vector<Line> lines{header_line()};
    for (const YearRow& row : rows)
        lines.push_back(year_line(row, settings));
    return lines;
}

} // namespace

std::string table_text(std::span<const YearRow> rows, const NumberSettings& settings) {
    return right_aligned_text(walk_lines(rows, settings));
}

std::string tab_separated_text(std::span<const YearRow> rows, const NumberSettings& settings) {
    std::string text;
    for (const Line& line : walk_lines(rows, settings)) {
        for (std::size_t c = 0; c < line.size(); ++c)
            text += (c == 0 ? "" : "\t") + line[c];
        text += '\n';
    }
    return text;
}

std::string right_aligned_text(std::span<const std::vector<std::string>> lines) {
    std::vector<std::size_t> widths;
    for (const Line& line : lines) {
        // Grows to the longest line seen, so lines of differing lengths are allowed; a shorter
        // line just prints fewer cells.
        widths.resize(std::max(widths.size(), line.size()));
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], code_point_count(line[c]));
    }

    std::string text;
    for (const Line& line : lines) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            // Pads to the column's width in code points, plus two separating blanks except before
            // the first column: with widths 4 and 3, "£5" gets 3 − 2 + 2 = 3 blanks.
            const std::size_t blanks = widths[c] - code_point_count(line[c]) + (c == 0 ? 0 : 2);
            text.append(blanks, ' ');
            text += line[c];
        }
        text += '\n';
    }
    return text;
}

} // namespace unitfund
