#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/basis_form.h"
#include "form/profit_form.h"
#include "report/table_text.h"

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

// What a screen reader calls the error dialog's icon, which shows its kind.
inline constexpr std::string_view error_icon_name = "Error";

enum class DialogChoice : std::uint8_t { Ok, Abort };

// What the window offers besides its buttons: on its context menu and by
// its shortcut, without a control of its own.
enum class FormAction : std::uint8_t {
    OpenPolicy,
    SavePolicy,
    SaveReport,
    CopyWalk,
    Undo,
    YearsSoFar,
    Basis,
    ProfitTest,
    ZoomIn,
    ZoomOut,
    ActualSize,
    Practice,     // checked while practice is on
    PennyFigures, // checked while every amount shows its pence
    SaveResults,
    SaveExercise,
};

struct ActionInfo {
    FormAction action;
    std::string_view text;     // the menu's entry
    std::string_view shortcut; // as the toolkits spell it: "Ctrl+Shift+C"
};
// In the context menu's order, which is also FormAction's.
inline constexpr std::array<ActionInfo, 15> form_actions = {{
    {FormAction::OpenPolicy, "Open policy…", "Ctrl+O"},
    {FormAction::SavePolicy, "Save policy…", "Ctrl+Shift+S"},
    {FormAction::SaveReport, "Save report…", "Ctrl+S"},
    {FormAction::CopyWalk, "Copy the walk", "Ctrl+Shift+C"},
    {FormAction::Undo, "Undo the last step", "Ctrl+Z"},
    {FormAction::YearsSoFar, "Years so far", "Ctrl+Y"},
    {FormAction::Basis, "Basis", "Ctrl+B"},
    {FormAction::ProfitTest, "Profit test", "Ctrl+P"},
    {FormAction::ZoomIn, "Zoom in", "Ctrl++"},
    {FormAction::ZoomOut, "Zoom out", "Ctrl+-"},
    {FormAction::ActualSize, "Actual size", "Ctrl+0"},
    {FormAction::Practice, "Practice", "Ctrl+Shift+P"},
    {FormAction::PennyFigures, "Figures to the penny", "Ctrl+Shift+F"},
    {FormAction::SaveResults, "Save results…", "Ctrl+Shift+R"},
    {FormAction::SaveExercise, "Save as exercise…", "Ctrl+Shift+E"},
}};
static_assert([] {
    for (std::size_t a = 0; a < form_actions.size(); ++a)
        if (static_cast<std::size_t>(form_actions[a].action) != a)
            return false;
    return true;
}());

// A kind of file the save dialog offers: "HTML report" with the extensions
// it may end in, the first one the default.
struct SaveType {
    std::string_view description;
    std::array<std::string_view, 2> extensions; // without the dot; the second may be empty
};
// The policy file, which Open policy… and Save policy… offer.
inline constexpr SaveType policy_save_type = {"Policy file", {"unitfund", ""}};
// The results page of a practice, which Save results… offers.
inline constexpr SaveType results_save_type = {"Results page", {"html", "htm"}};
// An exercise, a policy file with its [exercise] table, which Save as
// exercise… offers.
inline constexpr SaveType exercise_save_type = {"Exercise", {"unitfund", ""}};

// How a figure's answer stands in practice: waiting for an answer, right,
// wrong (the right figure beside it), or shown by Show me. The view draws
// the mark (a colour, a tick or a cross); the words are the presenter's.
enum class AnswerMark : std::uint8_t { None, Waiting, Right, Wrong, Shown };

// The Show me button of practice, in the window's design units: beside the
// step buttons, shown only while practice is on. Its click goes to
// FormPresenter::click(show_me_button_name).
inline constexpr std::string_view show_me_button_name = "showmebtn";
inline constexpr std::string_view show_me_caption = "&Show me"; // Alt+S
struct PracticePlace {
    int left, top, width, height;
};
inline constexpr PracticePlace show_me_place = {150, 672, 100, 25};
// An answer box takes its figure's label's left and top, this size (the
// large text style), and its note runs beneath it, in the small style.
inline constexpr int answer_box_width = 150;
inline constexpr int answer_box_height = 37;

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
    // Tells assistive technology, once, what the window now shows that it
    // did not ("Bid value, £475; Bid/offer spread, £25"). A view whose
    // figures announce themselves (a page's live regions) need not.
    virtual void announce(const std::string& text) { static_cast<void>(text); }
    // A button, or a box (a box the Basis window's rows replace is disabled).
    virtual void set_enabled(std::string_view control, bool enabled) = 0;
    virtual void set_focus(std::string_view control) = 0;
    virtual void set_action_enabled(FormAction action, bool enabled) = 0;
    // A box whose text differs from the one the policy was last Reset with
    // is marked: a changed background that still reads well.
    virtual void set_marked(std::string_view box, bool marked) = 0;
    // The focus to the box, its whole text selected for retyping.
    virtual void select_box(std::string_view box) = 0;
    // Every place, size and both text styles scaled to `percent` of the
    // design (zoomed(), layout.h); 100 is the design, pixel for pixel.
    virtual void set_zoom(int percent) = 0;
    // The second window, "Years so far", opened (or raised) with the table.
    virtual void show_years(const TextTable& table) = 0;
    // The table again after a change; shown only if that window is open.
    virtual void update_years(const TextTable& table) = 0;

    // The second window, "Basis", opened (or raised) with its content
    // (basis_form.h): its controls and texts from basis_window_texts, their
    // states from `content`. Its edits go to the presenter's basis functions
    // (presenter.h), each as the user makes it.
    virtual void show_basis(const BasisContent& content) = 0;
    // The content again after a change the presenter made itself (a file
    // opened, a year or an age added or removed, a paste, a choice); shown
    // only if that window is open. A text the user is typing is not sent
    // back while they type it.
    virtual void update_basis(const BasisContent& content) = 0;
    // The Basis window's note alone (BasisContent::note), as it changes while
    // the user types; shown only if that window is open.
    virtual void set_basis_note(const std::string& note) = 0;

    // The third window, "Profit test", opened (or raised) with its content
    // (profit_form.h).
    virtual void show_profit(const ProfitContent& content) = 0;
    // The content again after a Reset; shown only if that window is open.
    virtual void update_profit(const ProfitContent& content) = 0;

    // Shows the dialog, modal, and returns the user's choice.
    virtual DialogChoice ask(const ErrorDialogContent& dialog) = 0;
    // Ends the process at once with exit code 0.
    virtual void end_program() = 0;
    // The system's save dialog, starting at `suggested_name`, offering the
    // types in their order; the chosen path in UTF-8, ending in the chosen
    // type's extension, or none when the user cancelled.
    // A view that chooses no path (a browser) offers the document as a
    // download under the suggested name instead and returns none: the
    // presenter's report_page() for the report's types, its policy_text()
    // for the policy file's type (policy_save_type), its results_page() for
    // results_save_type and its exercise_text() for exercise_save_type.
    virtual std::optional<std::string> ask_save_path(std::string_view suggested_name,
                                                     std::span<const SaveType> types) = 0;
    // The system's open dialog, offering the types in their order. A view
    // whose dialog answers at once returns the chosen path in UTF-8, or none
    // when the user cancelled; the presenter then reads the file. A view
    // whose picker answers later (a browser) returns none at once, and when
    // the user has picked a file it reads it and calls
    // FormPresenter::open_policy(name, bytes), or open_policy_too_large(name)
    // for a file over policy_file_max_bytes, which it leaves unread.
    virtual std::optional<std::string> ask_open_path(std::span<const SaveType> types) = 0;
    virtual void copy_to_clipboard(const std::string& text) = 0;

    // ---- Practice. A view without it keeps these defaults, and the
    // presenter keeps Practice, Save results… and Save as exercise…
    // unavailable there (an exercise opens as its policy alone).

    // Whether the view shows answer boxes, marks and the Show me button.
    virtual bool offers_practice() const { return false; }

    // A context menu entry's check mark (Practice, Figures to the penny).
    virtual void set_action_checked(FormAction action, bool checked) {
        static_cast<void>(action), static_cast<void>(checked);
    }
    // An answer box in place of a figure's label (named by the label; the
    // label hidden while the box is open), empty, at answer box size. Enter
    // in it goes to FormPresenter::answer_entered(label).
    virtual void set_answer_box(std::string_view label, bool open) {
        static_cast<void>(label), static_cast<void>(open);
    }
    // What the student typed in the figure's answer box, in UTF-8.
    virtual std::string answer_text(std::string_view label) const {
        static_cast<void>(label);
        return {};
    }
    // The focus to the figure's answer box, its text selected for retyping.
    virtual void select_answer(std::string_view label) { static_cast<void>(label); }
    // The mark beside the figure and the note beneath it (the right figure's
    // explanation, the mistake, or why a text is no number), as worded;
    // AnswerMark::None with an empty note clears both. A screen reader says
    // the note when it changes.
    virtual void set_answer_mark(std::string_view label, AnswerMark mark, const std::string& note) {
        static_cast<void>(label), static_cast<void>(mark), static_cast<void>(note);
    }
    // The Show me button shown or hidden (its enabled state comes through
    // set_enabled(show_me_button_name, ...)).
    virtual void show_practice_button(bool shown) { static_cast<void>(shown); }
    // The score, beneath the table of the Years so far window; empty: none.
    virtual void set_score(const std::string& text) { static_cast<void>(text); }
    // A message with one button, OK: an exercise's title and instructions.
    virtual void show_message(const std::string& title, const std::string& text) {
        static_cast<void>(title), static_cast<void>(text);
    }
    // Figures to the penny, kept between runs by the view (QSettings, the
    // registry, the page's local storage): read once at start, written at
    // every change.
    virtual bool stored_penny_figures() const { return false; }
    virtual void store_penny_figures(bool on) { static_cast<void>(on); }
};

} // namespace unitfund
