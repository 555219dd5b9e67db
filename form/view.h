#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unitfund {

// The error dialog as the presenter words it: the title, the whole text, and
// the two buttons in their order, the first the default. Escape and the
// dialog's close box count as the default.
struct ErrorDialogContent {
    std::string title;
    std::string text;
    std::array<std::string_view, 2> buttons = {"&OK", "Abort"};
    std::size_t default_button = 0;

    friend bool operator==(const ErrorDialogContent&, const ErrorDialogContent&) = default;
};

enum class DialogChoice : std::uint8_t { Ok, Abort };

// What the window offers besides its buttons: on its context menu and by
// its shortcut, without a control of its own.
enum class FormAction : std::uint8_t { SaveReport, CopyWalk };

struct ActionInfo {
    FormAction action;
    std::string_view text;     // the menu's entry
    std::string_view shortcut; // as the toolkits spell it
};
inline constexpr std::array<ActionInfo, 2> form_actions = {{
    {FormAction::SaveReport, "Save report…", "Ctrl+S"},
    {FormAction::CopyWalk, "Copy the walk", "Ctrl+Shift+C"},
}};

// What a toolkit's window does for the presenter. Controls are named as in
// the layout table (layout.h). A view computes nothing and words nothing: it
// shows what it is told, and tells the presenter of every click.
class FormView {
public:
    virtual ~FormView() = default;

    // A box's text as the user left it, in UTF-8.
    virtual std::string box_text(std::string_view box) const = 0;
    virtual void set_box_text(std::string_view box, const std::string& text) = 0;
    // A value text; an empty text shows nothing. The view sizes the label to
    // its text on one line.
    virtual void set_text(std::string_view label, const std::string& text) = 0;
    // Empty: no tooltip.
    virtual void set_tooltip(std::string_view control, const std::string& text) = 0;
    virtual void set_enabled(std::string_view button, bool enabled) = 0;
    virtual void set_focus(std::string_view control) = 0;
    virtual void set_action_enabled(FormAction action, bool enabled) = 0;

    // Shows the dialog, modal, and returns the user's choice.
    virtual DialogChoice ask(const ErrorDialogContent& dialog) = 0;
    // Ends the process at once with exit code 0.
    virtual void end_program() = 0;
    // The system's save dialog, starting at `suggested_name`; the chosen
    // path in UTF-8, or none when the user cancelled.
    virtual std::optional<std::string> ask_save_path(std::string_view suggested_name) = 0;
    virtual void copy_to_clipboard(const std::string& text) = 0;
};

} // namespace unitfund
