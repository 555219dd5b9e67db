#include "web/json_text.h"

#include <array>
#include <optional>

#include "form/accessible.h"
#include "form/layout.h"
#include "form/view.h"
#include "texts/amounts.h"

namespace unitfund {

namespace {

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

template <typename Items, typename Write> std::string json_array(const Items& items, Write write) {
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1)
            text += ',';
        text += write(item);
    }
    return text + "]";
}

} // namespace

std::string json_string(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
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
    const auto action = [](const ActionInfo& info) {
        return "{\"id\":" + std::to_string(static_cast<int>(info.action)) +
               ",\"text\":" + json_string(info.text) +
               ",\"shortcut\":" + json_string(info.shortcut) + "}";
    };
    return "{\"title\":" + json_string(window_design.title) +
           ",\"width\":" + std::to_string(window_design.width) +
           ",\"height\":" + std::to_string(window_design.height) +
           ",\"largeTextHeight\":" + std::to_string(large_text_height) +
           ",\"controls\":" + json_array(controls, control) + ",\"tabOrder\":" +
           json_array(tab_order, [](std::string_view n) { return json_string(n); }) +
           ",\"actions\":" + json_array(form_actions, action) + "}";
}

std::string table_json(const TextTable& table) {
    const auto cell = [](const TableCell& c) {
        return "{\"text\":" + json_string(c.text) + ",\"tooltip\":" + json_string(c.tooltip) + "}";
    };
    const auto row = [&cell](const std::vector<TableCell>& cells) {
        return json_array(cells, cell);
    };
    return "{\"header\":" +
           json_array(table.header, [](const std::string& h) { return json_string(h); }) +
           ",\"rows\":" + json_array(table.rows, row) + "}";
}

} // namespace unitfund
