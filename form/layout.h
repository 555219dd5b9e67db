#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/step_table.h"
#include "texts/amounts.h"

namespace unitfund {

// The window as designed: every control, its place and size in pixels, and
// the order the keyboard visits them. Every view builds its window from this
// table (or, where its toolkit has a form of its own, is checked against it).

enum class ControlKind : std::uint8_t {
    Frame,   // a white rectangle with a one-pixel black outline, beneath the texts on it
    Caption, // a box's caption; `buddy` names the box
    Text,    // a fixed text of the diagram
    Value,   // a text that shows an amount
    Box,     // a single-line box for an assumption; its start text is the policy's default
    Button,  // Reset or a step's button
};

// Small texts are in the desktop's message font; large ones in Arial with a
// character height of 32 pixels.
enum class TextStyle : std::uint8_t { Small, Large };

struct Control {
    ControlKind kind;
    std::string_view name;        // the control's name in every view
    std::string_view text;        // what it says at start; nothing for a frame or a box
    int left, top, width, height; // a label's size is its design's: it is sized to its text
    TextStyle style = TextStyle::Small;
    std::string_view buddy = {}; // a caption's box
};

struct WindowDesign {
    std::string_view title;
    int left, top, width, height; // the client area's place and size
};
inline constexpr WindowDesign window_design = {"Unit Fund Evolution", 130, 118, 1269, 718};

inline constexpr std::string_view reset_button_name = "Resetbtn";

// The zoom, in percent of the design: from 50 to 300 in steps of 10.
inline constexpr int smallest_zoom = 50;
inline constexpr int largest_zoom = 300;
inline constexpr int zoom_step = 10;
inline constexpr int large_text_height = 32; // the large style's character height at 100 %

// A length of the design at a zoom, to the nearest pixel (halves up).
//   (1269, 70) -> 888   (37, 150) -> 56   (1, 50) -> 1   (0, 50) -> 0
constexpr int zoomed(int pixels, int percent) {
    return pixels == 0 ? 0 : std::max(1, (pixels * percent + 50) / 100);
}

// The zoom the window opens at: the design (100) where the window, with the
// `frame` its window system draws around it, fits the work area; otherwise
// the largest zoom below 100 in steps of 10 at which it fits, and the
// smallest zoom where none does.
//   1366 x 768, frame 2 x 32 -> 100 (the window is 1271 x 750)
//   1024 x 768, frame 2 x 32 -> 80   800 x 600 -> 60   320 x 240 -> 50
constexpr int fitted_zoom(int area_width, int area_height, int frame_width, int frame_height) {
    for (int zoom = 100; zoom >= smallest_zoom; zoom -= zoom_step)
        if (zoomed(window_design.width, zoom) + frame_width <= area_width &&
            zoomed(window_design.height, zoom) + frame_height <= area_height)
            return zoom;
    return smallest_zoom;
}

// In the order the controls are made, which is the order they are stacked:
// the frames first, beneath everything drawn on them.
inline constexpr auto controls = std::to_array<Control>({
    {ControlKind::Frame, "Shape1", {}, 296, 277, 300, 135},
    {ControlKind::Frame, "Shape2", {}, 712, 277, 300, 135},

    // The assumption rows: each caption, beside its box.
    {ControlKind::Caption, "Label1", "Premiums", 18, 16, 56, 15, TextStyle::Small, "Edit1"},
    {ControlKind::Caption, "Label2", "Allocation  (Yr 1)", 16, 44, 126, 15, TextStyle::Small,
     "Edit2"},
    {ControlKind::Caption, "Label16", "Yr 2", 206, 50, 28, 15, TextStyle::Small, "Edit12"},
    {ControlKind::Caption, "Label3", "Bid Offer Spread", 16, 76, 112, 15, TextStyle::Small,
     "Edit3"},
    {ControlKind::Caption, "Label4", "Annual M anagement Charge", 16, 108, 175, 15,
     TextStyle::Small, "Edit4"},
    {ControlKind::Caption, "Label5", "Return on Unit Fund", 16, 136, 133, 15, TextStyle::Small,
     "Edit5"},
    {ControlKind::Caption, "Label6", "Interest on Sterling Fund", 16, 168, 175, 15,
     TextStyle::Small, "Edit6"},
    {ControlKind::Caption, "Label7", "Initial Expenses", 18, 197, 112, 15, TextStyle::Small,
     "Edit7"},
    {ControlKind::Caption, "Label8", "Annual Expenses", 16, 229, 105, 15, TextStyle::Small,
     "Edit8"},
    {ControlKind::Caption, "Label9", "increasing at ", 16, 256, 98, 15, TextStyle::Small, "Edit9"},
    {ControlKind::Caption, "Label10", "Term", 16, 288, 28, 15, TextStyle::Small, "Edit10"},
    {ControlKind::Caption, "Label11", "Sum assured", 16, 317, 77, 15, TextStyle::Small, "Edit11"},
    {ControlKind::Caption, "Label14", "age", 16, 344, 21, 15, TextStyle::Small, "Edit13"},

    // The diagram's fixed texts.
    {ControlKind::Text, "Label17", "Premium: ", 488, 31, 162, 37, TextStyle::Large},
    {ControlKind::Text, "Label18", "Allocation", 352, 96, 180, 37, TextStyle::Large},
    {ControlKind::Text, "nonlabel", "Non-allocation", 728, 96, 252, 37, TextStyle::Large},
    {ControlKind::Text, "Label20", "Bid Price", 344, 176, 162, 37, TextStyle::Large},
    {ControlKind::Text, "spreadlabel", "B/O spread", 728, 176, 180, 37, TextStyle::Large},
    {ControlKind::Text, "Label28", "AMC", 608, 296, 54, 37, TextStyle::Large},
    {ControlKind::Text, "Label29", "Expenses", 1032, 216, 144, 37, TextStyle::Large},
    {ControlKind::Text, "Label30", "Death benefits", 1040, 368, 252, 37, TextStyle::Large},
    {ControlKind::Text, "Label19", "Accumulated premiums", 334, 472, 360, 37, TextStyle::Large},
    {ControlKind::Text, "Label22", "Year", 336, 520, 72, 37, TextStyle::Large},
    {ControlKind::Text, "Label12", "Unit Fund", 360, 381, 63, 15},
    {ControlKind::Text, "Label13", "Sterling Fund", 760, 384, 91, 15},

    // The value texts, with their texts at start.
    {ControlKind::Value, "premiumlabel", "£0", 648, 29, 36, 37, TextStyle::Large},
    {ControlKind::Value, "alloclabel", "£0", 512, 96, 36, 37, TextStyle::Large},
    {ControlKind::Value, "Label24", "£0", 944, 96, 36, 37, TextStyle::Large},
    {ControlKind::Value, "bidlabel", "£0", 484, 176, 36, 37, TextStyle::Large},
    {ControlKind::Value, "Label26", "£0", 904, 176, 36, 37, TextStyle::Large},
    {ControlKind::Value, "unitlabel", "£0", 363, 320, 36, 37, TextStyle::Large},
    {ControlKind::Value, "sterlinglabel", "£0", 760, 320, 36, 37, TextStyle::Large},
    {ControlKind::Value, "AMClabel", "£0", 616, 336, 36, 37, TextStyle::Large},
    {ControlKind::Value, "explabel", "£0", 1056, 256, 36, 37, TextStyle::Large},
    {ControlKind::Value, "deathlabel", "£0", 1080, 416, 36, 37, TextStyle::Large},
    {ControlKind::Value, "Label25", "", 696, 472, 1, 1, TextStyle::Large},
    {ControlKind::Value, "Label27", "", 424, 520, 1, 1, TextStyle::Large},

    // The boxes, in the order of their captions.
    {ControlKind::Box, "Edit1", {}, 92, 16, 80, 23},
    {ControlKind::Box, "Edit2", {}, 120, 44, 80, 23},
    {ControlKind::Box, "Edit12", {}, 232, 46, 80, 23},
    {ControlKind::Box, "Edit3", {}, 112, 76, 80, 23},
    {ControlKind::Box, "Edit4", {}, 181, 107, 80, 23},
    {ControlKind::Box, "Edit5", {}, 136, 136, 80, 23},
    {ControlKind::Box, "Edit6", {}, 152, 168, 80, 23},
    {ControlKind::Box, "Edit7", {}, 112, 197, 80, 23},
    {ControlKind::Box, "Edit8", {}, 112, 229, 80, 23},
    {ControlKind::Box, "Edit9", {}, 96, 256, 80, 23},
    {ControlKind::Box, "Edit10", {}, 56, 288, 80, 23},
    {ControlKind::Box, "Edit11", {}, 96, 317, 80, 23},
    {ControlKind::Box, "Edit13", {}, 50, 344, 80, 23},

    // Reset and the steps, in cycle order.
    {ControlKind::Button, "Resetbtn", "Reset", 32, 413, 100, 25},
    {ControlKind::Button, step_info(Step::PayPremium).button_name,
     step_info(Step::PayPremium).caption, 31, 445, 100, 25},
    {ControlKind::Button, step_info(Step::AllocateUnits).button_name,
     step_info(Step::AllocateUnits).caption, 32, 480, 100, 25},
    {ControlKind::Button, step_info(Step::BuyUnits).button_name, step_info(Step::BuyUnits).caption,
     31, 513, 100, 25},
    {ControlKind::Button, step_info(Step::Invest).button_name, step_info(Step::Invest).caption, 31,
     544, 100, 25},
    {ControlKind::Button, step_info(Step::PayExpenses).button_name,
     step_info(Step::PayExpenses).caption, 31, 576, 100, 25},
    {ControlKind::Button, step_info(Step::RollOneYear).button_name,
     step_info(Step::RollOneYear).caption, 31, 608, 100, 25},
    {ControlKind::Button, step_info(Step::PayAmc).button_name, step_info(Step::PayAmc).caption, 32,
     640, 100, 25},
    {ControlKind::Button, step_info(Step::DeathBenefit).button_name,
     step_info(Step::DeathBenefit).caption, 32, 672, 100, 25},
});

// The order Tab visits the boxes and buttons (a disabled button is skipped).
inline constexpr auto tab_order = std::to_array<std::string_view>({
    "Edit1",   "Edit2",   "Edit3",   "Edit4",      "Edit5",   "Edit6",    "Edit7",   "Edit8",
    "Edit9",   "Edit10",  "Edit11",  "premiumbtn", "Edit12",  "Resetbtn", "Button1", "Button2",
    "Button3", "Button4", "Button5", "Button6",    "Button7", "Edit13",
});

// The button of each step, indexed by Step (from step_infos).
inline constexpr std::array<std::string_view, step_count> step_button_names = [] {
    std::array<std::string_view, step_count> names{};
    for (const StepInfo& info : step_infos)
        names[step_index(info.step)] = info.button_name;
    return names;
}();

// The value text that shows each amount, one row per Amount in its order.
struct ValueLabel {
    Amount amount;
    std::string_view name;
};
inline constexpr auto value_label_rows = std::to_array<ValueLabel>({
    {Amount::Premium, "premiumlabel"},
    {Amount::Allocation, "alloclabel"},
    {Amount::NonAllocation, "Label24"},
    {Amount::BidValue, "bidlabel"},
    {Amount::Spread, "Label26"},
    {Amount::UnitFund, "unitlabel"},
    {Amount::SterlingFund, "sterlinglabel"},
    {Amount::ManagementCharge, "AMClabel"},
    {Amount::Expenses, "explabel"},
    {Amount::DeathBenefit, "deathlabel"},
    {Amount::PremiumsPaid, "Label25"},
    {Amount::Year, "Label27"},
});
static_assert(value_label_rows.size() == amount_count, "one value text per amount");
static_assert(
    [] {
        for (std::size_t i = 0; i < value_label_rows.size(); ++i)
            if (amount_index(value_label_rows[i].amount) != i)
                return false;
        return true;
    }(),
    "one value text per amount, in the order of Amount");

constexpr std::string_view step_button_name(Step step) {
    return step_info(step).button_name;
}

constexpr std::string_view value_label_name(Amount amount) {
    return value_label_rows[amount_index(amount)].name;
}

// The value texts, indexed by Amount.
inline constexpr std::array<std::string_view, amount_count> value_label_names = [] {
    std::array<std::string_view, amount_count> names{};
    for (const ValueLabel& label : value_label_rows)
        names[amount_index(label.amount)] = label.name;
    return names;
}();

// Every step has its button in the window, with the step's caption.
static_assert(
    [] {
        for (const StepInfo& info : step_infos) {
            std::size_t found = 0;
            for (const Control& control : controls)
                if (control.kind == ControlKind::Button && control.name == info.button_name &&
                    control.text == info.caption)
                    ++found;
            if (found != 1)
                return false;
        }
        return true;
    }(),
    "each step's button once in the window");

// The control of that name; none for a name the window does not have.
constexpr const Control* find_control(std::string_view name) {
    for (const Control& control : controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

// The step whose button that is; none for Reset or any other control.
constexpr std::optional<Step> step_of_button(std::string_view name) {
    for (const Step step : all_steps)
        if (step_button_name(step) == name)
            return step;
    return std::nullopt;
}

} // namespace unitfund
