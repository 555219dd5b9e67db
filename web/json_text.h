#pragma once

#include <string>
#include <string_view>

#include "report/table_text.h"

namespace unitfund {

// Texts for the page's script, as JSON: the layout table it builds the
// window from, and the years' table it shows.

// A JSON string: quotes, backslashes and control characters escaped, all
// else (UTF-8 included) as it stands.
//   a"b -> "a\"b"   tab -> "\t"   U+0001 -> "\u0001"
std::string json_string(std::string_view text);

// The window's design: its title and size, every control of the layout
// table, the tab order, the context menu's actions with their shortcuts, and
// each value text's accessible name.
std::string layout_json();

// {"header": [...], "rows": [[{"text": ..., "tooltip": ...}, ...], ...]}
std::string table_json(const TextTable& table);

} // namespace unitfund
