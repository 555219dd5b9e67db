#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/year_row.h"
#include "model/number_settings.h"

namespace unitfund {

// The walk as a table for people: the header, then one line per year, in the
// window's text forms (the year as integer text, each amount as its column's
// pound or currency text). Every column is right-aligned, numbers and header
// alike, so that units line up under units; columns are two blanks apart and
// widths count characters (UTF-8 code points), not bytes, since the "£" and
// many currency symbols take more than one byte. Lines end in "\n".
std::string table_text(std::span<const YearRow> rows, const NumberSettings& settings);

} // namespace unitfund
