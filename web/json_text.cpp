/*
 * Writes as JSON text what the page's script needs: the fixed layout of the main window, of the
 * Basis window and of practice, and the changing contents of the Basis window, a years' table and
 * the Profit test window. Every string goes through json_string and every list through json_array,
 * and each object is built by plain concatenation, so its keys come out in the order written. Enum
 * values such as actions and choices go out as their integer numbers, which the script must read
 * with the same numbering.
 */
#include "web/json_text.h"

#include <array>
#include <optional>

#include "form/accessible.h"
#include "form/layout.h"
#include "form/presenter.h"
#include "form/view.h"
#include "texts/amounts.h"
#include "texts/shortest_text.h"

namespace unitfund {

namespace {

// The value's name for the script; a value outside the cases listed falls through to "text".
std::string_view kind_name(ControlKind kind) {
    switch (kind) {
    case ControlKind::Frame:
        return "frame";
    case ControlKind::Caption:
        return "caption";
    case ControlKind::Text:
        return "text";
    case ControlKind::Value:
        return "value";
    case ControlKind::Box:
        return "box";
    case ControlKind::Button:
        return "button";
    }
    return "text";
}

// Joins each item's JSON from write inside brackets: no items give "[]", two give "[a,b]". A comma
// goes in once something follows the opening bracket, which works because every writer here
// returns a non-empty text.
template <typename Items, typename Write> std::string json_array(const Items& items, Write write) {
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1)
            text += ',';
        text += write(item);
    }
    return text + "]";
}

// Each AnswerMark by its number, as the page's style sheet names it.
constexpr std::array<std::string_view, 5> answer_mark_names = {"none", "waiting", "right", "wrong",
                                                               "shown"};
// Ties the list's length to the enum's last value, so a mark added after Shown stops the build
// until it has a name here; the names go by position, so their order must follow the enum's.
static_assert(static_cast<std::size_t>(AnswerMark::Shown) + 1 == answer_mark_names.size());

} // namespace

std::string json_string(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // Compared as unsigned, so bytes of 0x80 and above, which are parts of UTF-8 characters,
        // fail the < 0x20 test and are copied as they stand.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c == '\t') {
            json += "\\t";
        } else if (byte < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            json += "\\u00";
            json += hex[byte >> 4];
            json += hex[byte & 0xf];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string layout_json() {
    // One object for each control of the layout table, with "buddy" only where the control has one
    // and "label" only where figure_name gives the control's name a label.
    const auto control = [](const Control& c) {
        std::string json =
            "{\"kind\":" + json_string(kind_name(c.kind)) + ",\"name\":" + json_string(c.name) +
            ",\"text\":" + json_string(c.text) + ",\"left\":" + std::to_string(c.left) +
            ",\"top\":" + std::to_string(c.top) + ",\"width\":" + std::to_string(c.width) +
            ",\"height\":" + std::to_string(c.height) +
            ",\"large\":" + (c.style == TextStyle::Large ? "true" : "false");
        if (!c.buddy.empty())
            json += ",\"buddy\":" + json_string(c.buddy);
        if (const std::optional<std::string_view> name = figure_name(c.name))
            json += ",\"label\":" + json_string(*name);
        return json + "}";
    };
    // Each context-menu action by its FormAction number, with its text and its shortcut text.
    const auto action = [](const ActionInfo& info) {
        return "{\"id\":" + std::to_string(static_cast<int>(info.action)) +
               ",\"text\":" + json_string(info.text) +
               ",\"shortcut\":" + json_string(info.shortcut) + "}";
    };
    // The menu link is placed by "after", the number of the SavePolicy action; the Basis and
    // practice layouts are nested objects from their own functions.
    return "{\"title\":" + json_string(window_design.title) +
           ",\"width\":" + std::to_string(window_design.width) +
           ",\"height\":" + std::to_string(window_design.height) +
           ",\"largeTextHeight\":" + std::to_string(large_text_height) +
           ",\"controls\":" + json_array(controls, control) + ",\"tabOrder\":" +
           json_array(tab_order, [](std::string_view n) { return json_string(n); }) +
           ",\"actions\":" + json_array(form_actions, action) +
           ",\"copyLink\":{\"text\":" + json_string(copy_policy_link_text) +
           ",\"after\":" + std::to_string(static_cast<int>(FormAction::SavePolicy)) + "}" +
           ",\"basis\":" + basis_layout_json() + ",\"practice\":" + practice_layout_json() + "}";
}

std::string practice_layout_json() {
    const PracticePlace& p = show_me_place;
    // The answer marks go out as their names in enum order, so a mark's number is its index in the
    // list the script gets.
    return "{\"showMe\":{\"name\":" + json_string(show_me_button_name) +
           ",\"text\":" + json_string(show_me_caption) + ",\"left\":" + std::to_string(p.left) +
           ",\"top\":" + std::to_string(p.top) + ",\"width\":" + std::to_string(p.width) +
           ",\"height\":" + std::to_string(p.height) + "}" +
           ",\"answerWidth\":" + std::to_string(answer_box_width) +
           ",\"answerHeight\":" + std::to_string(answer_box_height) +
           ",\"answerName\":" + json_string(answer_box_name_suffix) + ",\"marks\":" +
           json_array(answer_mark_names, [](std::string_view n) { return json_string(n); }) + "}";
}

std::string basis_layout_json() {
    const BasisWindowTexts& t = basis_window_texts;
    // Each column as its title and its tooltip.
    const auto column = [](const ColumnInfo& c) {
        return "{\"title\":" + json_string(c.title) + ",\"tooltip\":" + json_string(c.tooltip) +
               "}";
    };
    // Generic, because the three choice lists have different types but each item has a choice and
    // a text; the choice goes out as its enum number.
    const auto choice = [](const auto& c) {
        return "{\"id\":" + std::to_string(static_cast<int>(c.choice)) +
               ",\"text\":" + json_string(c.text) + "}";
    };
    const auto text = [](std::string_view n) { return json_string(n); };
    return "{\"title\":" + json_string(t.title) + ",\"years\":" + json_string(t.years) +
           ",\"surrender\":" + json_string(t.surrender) + ",\"penalty\":" + json_string(t.penalty) +
           ",\"deathBenefit\":" + json_string(t.death_benefit) +
           ",\"mortality\":" + json_string(t.mortality) +
           ",\"allAges\":" + json_string(t.all_ages) + ",\"ages\":" + json_string(t.ages) +
           ",\"paste\":" + json_string(t.paste) +
           ",\"yearTitle\":" + json_string(year_column_title) +
           ",\"yearColumns\":" + json_array(year_columns, column) +
           ",\"ageColumns\":" + json_array(age_columns, column) +
           ",\"penaltyChoices\":" + json_array(penalty_choices, choice) +
           ",\"deathBenefitChoices\":" + json_array(death_benefit_choices, choice) +
           ",\"mortalityChoices\":" + json_array(mortality_choices, choice) +
           ",\"buttons\":" + json_array(basis_button_texts, text) + "}";
}

std::string basis_content_json(const BasisContent& content) {
    const auto text = [](const std::string& n) { return json_string(n); };
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    // The years as an array of rows, each an array of its texts; the ages as [age, q] pairs; the
    // flags as bare true and false.
    return "{\"years\":" +
           json_array(content.years, [&text](const auto& row) { return json_array(row, text); }) +
           ",\"removeYear\":" + flag(content.remove_year_enabled) +
           ",\"penalty\":" + std::to_string(static_cast<int>(content.penalty)) +
           ",\"penaltyText\":" + json_string(content.penalty_text) +
           ",\"penaltyTextEnabled\":" + flag(content.penalty_text_enabled) +
           ",\"deathBenefit\":" + std::to_string(static_cast<int>(content.death_benefit)) +
           ",\"mortality\":" + std::to_string(static_cast<int>(content.mortality)) +
           ",\"allAges\":" + json_string(content.all_ages) +
           ",\"allAgesEnabled\":" + flag(content.all_ages_enabled) + ",\"ages\":" +
           json_array(content.ages,
                      [](const AgeRateText& a) {
                          return "[" + json_string(a.age) + "," + json_string(a.q) + "]";
                      }) +
           ",\"removeAge\":" + flag(content.remove_age_enabled) +
           ",\"note\":" + json_string(content.note) + "}";
}

std::string table_json(const TextTable& table) {
    // Each cell keeps its tooltip next to its text, so the page can show both.
    const auto cell = [](const TableCell& c) {
        return "{\"text\":" + json_string(c.text) + ",\"tooltip\":" + json_string(c.tooltip) + "}";
    };
    const auto row = [&cell](const std::vector<TableCell>& cells) {
        return json_array(cells, cell);
    };
    // The header as an array of strings and the rows as arrays of cell objects; each row keeps its
    // own length, even where it is shorter than the header.
    return "{\"header\":" +
           json_array(table.header, [](const std::string& h) { return json_string(h); }) +
           ",\"rows\":" + json_array(table.rows, row) + "}";
}

std::string profit_content_json(const ProfitContent& content) {
    const auto summary = [](const SummaryRow& row) {
        return "{\"title\":" + json_string(row.title) + ",\"text\":" + json_string(row.value.text) +
               ",\"tooltip\":" + json_string(row.value.tooltip) + "}";
    };
    const auto bar = [](const SignatureBar& b) {
        // share goes through shortest_text and is written bare, unquoted, as a JSON number; the
        // other texts are quoted.
        return "{\"year\":" + std::to_string(b.year) + ",\"share\":" + shortest_text(b.share) +
               ",\"text\":" + json_string(b.value.text) +
               ",\"tooltip\":" + json_string(b.value.tooltip) + ",\"name\":" + json_string(b.name) +
               ",\"tip\":" + json_string(b.tip) + "}";
    };
    // The three titles are fixed; basis and message are the content's own texts, and the table
    // uses table_json's layout.
    return "{\"title\":" + json_string(profit_window_title) +
           ",\"tableTitle\":" + json_string(profit_table_title) +
           ",\"chartTitle\":" + json_string(profit_chart_title) +
           ",\"basis\":" + json_string(content.basis) +
           ",\"message\":" + json_string(content.message) +
           ",\"table\":" + table_json(content.table) +
           ",\"summary\":" + json_array(content.summary, summary) +
           ",\"bars\":" + json_array(content.bars, bar) + "}";
}

} // namespace unitfund
