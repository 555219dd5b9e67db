#pragma once

#include <span>
#include <string>

#include "cli/year_row.h"

namespace unitfund {

// The walk as RFC 4180 CSV: the header, then one record per year, each line
// ending in CR LF as the RFC has it. No field needs quoting: the names and
// numbers hold no comma, quote or line break. The year is a plain integer and
// every amount its shortest_text, so a spreadsheet or a script reads back
// exactly the binary64 values the model computed, whatever the locale.
std::string csv_text(std::span<const YearRow> rows);

// The shortest decimal text that reads back to the same binary64, with "."
// as decimal point: "475", "508.25000000000006", "1e+300"; "inf", "-inf" and
// "nan" (whatever the NaN's sign) for the values that are not finite.
std::string shortest_text(double value);

} // namespace unitfund
