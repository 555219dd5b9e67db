#pragma once

#include <string>
#include <string_view>

#include "form/basis_form.h"
#include "form/profit_form.h"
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
// each value text's accessible name; the page's own action, the link that
// carries the policy, with the action it follows in the menu; the Basis
// window's texts (basis_layout_json); and practice's (practice_layout_json).
std::string layout_json();

// The Basis window's fixed texts, its columns, choices and buttons, each
// choice with its number (its enum's value):
// {"title": ..., "years": ..., "yearColumns": [{"title": ..., "tooltip": ...}],
//  "penaltyChoices": [{"id": 0, "text": ...}], "buttons": [...], ...}
std::string basis_layout_json();

// What the Basis window shows that changes (BasisContent), its choices by
// number: {"years": [["0.75", "150", ""]], "penalty": 1, "ages": [["60", "0.03"]], ...}
std::string basis_content_json(const BasisContent& content);

// What practice adds to the window: the Show me button's name, caption and
// place, the answer boxes' size and the words that name one after its
// figure, and each answer mark's name by its number:
// {"showMe": {"name": "showmebtn", ...}, "answerWidth": 150, "marks": ["none", ...]}
std::string practice_layout_json();

// {"header": [...], "rows": [[{"text": ..., "tooltip": ...}, ...], ...]}
std::string table_json(const TextTable& table);

// The Profit test window's content, with its fixed titles:
// {"title": "Profit test", "chartTitle": ..., "basis": ..., "message": ...,
//  "table": {table_json}, "summary": [{"title": ..., "text": ..., "tooltip": ...}],
//  "bars": [{"year": 1, "share": 1, "text": ..., "tooltip": ...}]}
std::string profit_content_json(const ProfitContent& content);

} // namespace unitfund
