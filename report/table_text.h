#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_settings.h"
#include "report/walk_columns.h"

namespace unitfund {

// A table for people: a header, then rows of cells, each with its tooltip.
struct TableCell {
    std::string text;
    std::string tooltip;

    friend bool operator==(const TableCell&, const TableCell&) = default;
};
struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<TableCell>> rows;

    friend bool operator==(const TextTable&, const TextTable&) = default;
};

// The walk as a table for people: the header, then one line per year, in the
// window's text forms (the year as integer text, each amount as its column's
// pound or currency text). Every column is right-aligned, numbers and header
// alike, so that units line up under units; columns are two blanks apart and
// widths count characters (UTF-8 code points), not bytes, since the "£" and
// many currency symbols take more than one byte. Lines end in "\n".
std::string table_text(std::span<const YearRow> rows, const NumberSettings& settings);

// The same walk for a spreadsheet to paste: the header, then one line per
// year, the same cells as table_text's, separated by tabs, lines ending in
// "\n":
//   "year\tpremium\t...\tpremiums_paid\n1\t£1000\t...\t£1,000\n"
std::string tab_separated_text(std::span<const YearRow> rows, const NumberSettings& settings);

// Cells laid out as such a table: every column right-aligned to its widest
// cell in characters, columns two blanks apart, each line ending in "\n".
//   {{"year", "amc"}, {"1", "£5"}} -> "year  amc\n   1   £5\n"
std::string right_aligned_text(std::span<const std::vector<std::string>> lines);

} // namespace unitfund
