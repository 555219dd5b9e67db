/*
 * Writes the walk as CSV: a header record of the column names, then one record per year, each
 * field joined by commas and ended by csv_line_end.
 */
#include "report/csv_text.h"

#include <vector>

#include "texts/amount_text.h"
#include "texts/shortest_text.h"

namespace unitfund {

std::string csv_record(std::span<const std::string> fields) {
    std::string text;
    for (std::size_t f = 0; f < fields.size(); ++f)
        text += (f == 0 ? "" : ",") + fields[f];
    text += csv_line_end;
    return text;
}

std::string csv_text(std::span<const YearRow> rows) {
    std::vector<std::string> fields{std::string(year_column_name)};
    for (const AmountColumn& column : amount_columns)
        fields.emplace_back(column.name);
    std::string text = csv_record(fields);
    for (const YearRow& row : rows) {
        fields = {integer_text(row.year)}; // no grouping, so a plain integer
        for (const AmountColumn& column : amount_columns)
            fields.push_back(shortest_text(row.*column.value));
        text += csv_record(fields);
    }
    return text;
}

} // namespace unitfund
