#include "cli/csv_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "texts/amount_text.h"

namespace unitfund {

namespace {

constexpr std::string_view line_end = "\r\n";

} // namespace

std::string shortest_text(double value) {
    // std::to_chars would write "-nan" for a NaN with its sign bit set; a
    // NaN's sign carries no meaning, and readers expect the one spelling.
    if (std::isnan(value))
        return "nan";
    std::array<char, 32> buffer; // the longest shortest form is 24 characters
    char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

std::string csv_text(std::span<const YearRow> rows) {
    std::string text(year_column_name);
    for (const AmountColumn& column : amount_columns)
        text += ',' + std::string(column.name);
    text += line_end;
    for (const YearRow& row : rows) {
        text += integer_text(row.year); // no grouping, so a plain integer
        for (const AmountColumn& column : amount_columns)
            text += ',' + shortest_text(row.*column.value);
        text += line_end;
    }
    return text;
}

} // namespace unitfund
