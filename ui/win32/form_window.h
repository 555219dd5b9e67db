#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/layout.h"
#include "form/presenter.h"
#include "form/view.h"
#include "model/number_settings.h"
#include "texts/windows_api.h"
#include "ui/win32/accessible_object.h"
#include "ui/win32/basis_window.h"
#include "ui/win32/error_dialog.h"
#include "ui/win32/profit_window.h"
#include "ui/win32/years_window.h"

namespace unitfund::win32 {

// The program's one window on the Windows API: the view of the window's
// presenter. Every caption, value text, box and button of the layout table
// is a child window of its kind (STATIC, EDIT, BUTTON) at its designed place
// and size, holding the text it shows; the two fund frames are painted on
// the window beneath them. The window shows what the presenter tells it and
// forwards every click; it computes and words nothing of its own.
class FormWindow final : private FormView, private AccessibleSource {
public:
    // `title` is the error dialog's (the executable's name); the number
    // settings come from `read_settings`, at start and again whenever the
    // system announces changed regional settings.
    FormWindow(HINSTANCE instance, std::string title,
               std::function<NumberSettings()> read_settings);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Shows the window at its place: the designed one, moved just enough up
    // and left for the frame to fit the desktop's work area.
    void show(int show_command);
    // Opens the policy file at the path (UTF-8), as Open policy… does once
    // its dialog has answered: `unitfund.exe FILE`.
    void open_policy(const std::string& path) { presenter_.open_policy_path(path); }

    // What the message loop asks first of every message: the shortcuts, then
    // the dialog keys (Tab, Enter and Space on the buttons). True when the
    // message was taken and must not be dispatched.
    bool filter(MSG& message);

    HWND window() const { return window_; }
    // The child window of a control of the layout table; none for a frame or
    // a name the window does not have.
    HWND control(std::string_view name) const;
    // The tooltip window, made the first time it is wanted.
    HWND tooltip() const;
    // The figure's or box's explanation shown from the keyboard (F6, F1),
    // beneath the control, until the focus leaves it or Escape; none until
    // it is first shown.
    HWND explanation() const { return explanation_; }
    // What assistive technology is told after a step: the window's name is
    // the latest announcement.
    HWND announcement() const { return announcement_; }
    // Draws with the system's colours alone (frames, texts, the marked
    // boxes): on while a high-contrast theme is, as the system says at
    // start and at every change of it.
    void use_high_contrast(bool on);
    // The second window, once the presenter has opened it.
    const YearsWindow* years() const { return years_.get(); }
    // The Basis window, once the presenter has opened it.
    const BasisWindow* basis() const { return basis_.get(); }
    // The Profit test window, likewise.
    const ProfitWindow* profit() const { return profit_.get(); }
    // The context menu as it would open now, each entry with its shortcut;
    // the caller destroys it.
    HMENU context_menu() const;
    // The command a menu entry or a shortcut sends for an action.
    static WORD command_of(FormAction action);
    // Practice's answer box for a figure, named by its label, and the mark
    // and note beneath it; none until the presenter first asks for them.
    HWND answer_box(std::string_view label) const;
    HWND answer_mark(std::string_view label) const;

    const FormPresenter& presenter() const { return presenter_; }
    // Which error dialog the window shows: the task dialog where the system
    // has one.
    DialogKind dialog_kind = task_dialog_available() ? DialogKind::TaskDialog : DialogKind::Prompt;
    // Whether closing the window ends the message loop (the program's one
    // window does; a test's windows do not).
    bool quit_when_closed = true;

private:
    // What the presenter asks of the window.
    std::string box_text(std::string_view box) const override;
    void set_box_text(std::string_view box, const std::string& text) override;
    void set_text(std::string_view label, const std::string& text) override;
    void set_tooltip(std::string_view control, const std::string& text) override;
    void announce(const std::string& text) override;
    void set_enabled(std::string_view button, bool enabled) override;
    void set_focus(std::string_view control) override;
    void set_action_enabled(FormAction action, bool enabled) override;
    void set_marked(std::string_view box, bool marked) override;
    void select_box(std::string_view box) override;
    void set_zoom(int percent) override;
    void show_years(const TextTable& table) override;
    void update_years(const TextTable& table) override;
    void show_profit(const ProfitContent& content) override;
    void update_profit(const ProfitContent& content) override;
    DialogChoice ask(const ErrorDialogContent& dialog) override;
    void end_program() override;
    std::optional<std::string> ask_save_path(std::string_view suggested_name,
                                             std::span<const SaveType> types) override;
    void copy_to_clipboard(const std::string& text) override;
    std::optional<std::string> ask_open_path(std::span<const SaveType> types) override;
    void show_basis(const BasisContent& content) override;
    void update_basis(const BasisContent& content) override;
    void set_basis_note(const std::string& note) override;
    // Practice.
    bool offers_practice() const override { return true; }
    void set_action_checked(FormAction action, bool checked) override;
    void set_answer_box(std::string_view label, bool open) override;
    std::string answer_text(std::string_view label) const override;
    void select_answer(std::string_view label) override;
    void set_answer_mark(std::string_view label, AnswerMark mark, const std::string& note) override;
    void show_practice_button(bool shown) override;
    void set_score(const std::string& text) override;
    void show_message(const std::string& title, const std::string& text) override;
    bool stored_penny_figures() const override;
    void store_penny_figures(bool on) override;

    // What assistive technology reads of a control.
    std::wstring accessible_name(HWND control) const override;
    std::wstring accessible_description(HWND control) const override;
    void focus_changed(HWND control, bool gained) override;

    // The keys that reach the figures and the explanations: F6 and
    // Shift+F6, F1, Escape. True when the key was taken.
    bool explanation_key(const MSG& message);
    void walk_figures(bool forward);
    void show_explanation();
    void hide_explanation();
    RECT focus_mark_rect(HWND control) const;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void create_controls();
    void make_fonts();
    void fit_label(std::size_t index);
    SIZE text_size(const std::wstring& text, HFONT font) const;
    void paint();
    void show_context_menu(LPARAM where);
    std::size_t index_of(std::string_view name) const;
    // The control's place in the layout table; past its end for any other window.
    std::size_t index_of_window(HWND window) const;
    bool is_box(HWND window) const;
    int scaled(int pixels) const { return zoomed(pixels, zoom_); }
    bool on_frame(std::size_t index) const;
    void make_tooltip() const;
    void tell_tooltip(std::size_t index) const;
    void show_disabled_tooltip(std::size_t index) const;
    // Practice's controls: Show me made with the window, each figure's box
    // and mark when first wanted; all placed at the zoom.
    void create_show_me();
    std::size_t figure_of(std::string_view label) const;
    std::size_t figure_of_box(HWND window) const;
    HWND make_answer_box(std::size_t figure);
    HWND make_answer_mark(std::size_t figure);
    void place_practice();
    void place_mark(std::size_t figure);
    void stack_answer_boxes();
    int glyph_side() const;
    RECT note_rect(std::size_t figure, int width) const;
    // Draws the item if it is a mark; false when it is none.
    bool draw_mark(const DRAWITEMSTRUCT& item);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    // Made on first use, from a const accessor too, with the tools it holds.
    mutable HWND tooltip_ = nullptr;
    HWND focus_before_inactive_ = nullptr;
    HWND explanation_ = nullptr;
    HWND announcement_ = nullptr;
    HWND before_figures_ = nullptr; // where Escape goes back to from the figures
    bool high_contrast_ = false;
    HACCEL accelerators_ = nullptr;
    HDC measure_dc_ = nullptr; // measures the labels' texts
    HFONT small_font_ = nullptr;
    HFONT large_font_ = nullptr;
    HBRUSH white_brush_ = nullptr;
    HBRUSH marked_brush_ = nullptr;
    int zoom_ = 100;
    std::unique_ptr<YearsWindow> years_;
    std::unique_ptr<BasisWindow> basis_;
    std::unique_ptr<ProfitWindow> profit_;
    std::array<bool, controls.size()> marked_{};
    std::array<HWND, controls.size()> controls_{};
    mutable std::array<bool, controls.size()> tooltip_added_{};
    // What the presenter's start told the controls before they were made,
    // which they are made with.
    std::array<std::optional<std::wstring>, controls.size()> start_texts_{};
    std::array<bool, controls.size()> start_disabled_{};
    // Each control's tooltip; a disabled box's is also a tool of the window
    // over the box's place, since the mouse over it reaches only the window.
    std::array<std::wstring, controls.size()> tooltips_{};
    mutable std::array<bool, controls.size()> disabled_tip_added_{};
    std::array<bool, form_actions.size()> action_enabled_{};
    std::array<bool, form_actions.size()> action_checked_{};
    // Practice: Show me; each figure's answer box and mark, by Amount; the
    // boxes open, in the order the presenter opened them (the Tab order).
    HWND show_me_ = nullptr;
    std::array<HWND, amount_count> answer_boxes_{};
    std::array<HWND, amount_count> answer_marks_{};
    std::array<AnswerMark, amount_count> marks_{};
    std::array<std::wstring, amount_count> notes_{};
    std::vector<std::size_t> open_answers_;
    std::string score_;
    std::function<NumberSettings()> read_settings_;
    FormPresenter presenter_;
};

// Runs the messages of the thread until the window closes, each through the
// window's filter first; returns WM_QUIT's exit code.
int run_message_loop(FormWindow& form);

} // namespace unitfund::win32
