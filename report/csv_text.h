#pragma once

#include <span>
#include <string>
#include <string_view>

#include "report/walk_columns.h"

namespace unitfund {

// How every CSV record the tool writes ends, as RFC 4180 has it.
inline constexpr std::string_view csv_line_end = "\r\n";

// One CSV record: the fields joined by "," and ended by CR LF. No field is
// quoted: every caller writes names and numbers, which hold no comma, quote
// or line break.
//   {"year", "premium"} -> "year,premium\r\n"   {} -> "\r\n"
std::string csv_record(std::span<const std::string> fields);

// The walk as CSV: the header, then one record per year. The year is a plain
// integer and every amount its shortest_text, so a spreadsheet or a script
// reads back exactly the binary64 values the model computed, whatever the
// locale.
std::string csv_text(std::span<const YearRow> rows);

} // namespace unitfund
