#pragma once

#include <string>
#include <vector>

#include "form/profit_form.h"
#include "texts/windows_api.h"
#include "ui/win32/accessible_object.h"

namespace unitfund::win32 {

// "Profit test": a top-level window owned by the main one, with what the
// test was worked out on (or why there is none) in a line at the top, the
// table and the summary in two list views (each cell's explanation its
// tooltip), and the profit signature as bars drawn with GDI beneath them.
// The keyboard starts on the table; Tab goes on to the summary and the chart,
// where Left and Right (Home and End) move the current bar, its tooltip shown
// beneath the chart as the mouse's hover shows it, and its text the chart's
// name for a screen reader. Closing it (or Escape) only hides it.
class ProfitWindow : private AccessibleSource {
public:
    ProfitWindow(HINSTANCE instance, HWND owner, HFONT font);
    ~ProfitWindow() override;
    ProfitWindow(const ProfitWindow&) = delete;
    ProfitWindow& operator=(const ProfitWindow&) = delete;

    // Shows the content; the first time, the window is sized to the whole
    // table where the screen allows.
    void show_content(const ProfitContent& content);
    void set_font(HFONT font);

    HWND window() const { return window_; }
    HWND table() const { return table_; }
    HWND summary() const { return summary_; }
    HWND line() const { return line_; }
    HWND chart() const { return chart_window_; }
    bool visible() const { return IsWindowVisible(window_) != FALSE; }
    // The window's dialog keys (Tab, Shift+Tab, Escape); true when taken.
    bool filter(MSG& message);
    // The keyboard's current bar, and the bars' tooltip: its control, and
    // the text it shows now (empty while it is hidden).
    std::size_t current_bar() const { return current_; }
    HWND bar_tooltip() const { return tip_; }
    std::string shown_tip() const;
    // A cell's tooltip as either list gives it when the mouse rests on it.
    std::string table_tooltip(int row, int column) const;
    std::string summary_tooltip(int row, int column) const;
    // Where a year's bar is drawn, in the window's client coordinates.
    RECT bar_rect(std::size_t index) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK chart_procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    void lay_out(int width, int height);
    void paint_chart();
    int line_height() const;
    // A bar's whole column in the chart's own coordinates, its year included.
    RECT slot_rect(std::size_t index) const;
    void move_current(std::size_t index);
    // The current bar's tooltip beneath the chart, its name told to a
    // screen reader; or, without the keyboard, neither.
    void tell();
    void show_tip(const std::string& text, POINT at);
    void hide_tip();

    std::wstring accessible_name(HWND control) const override;
    std::wstring accessible_description(HWND control) const override;
    void focus_changed(HWND, bool) override {}

    HWND window_ = nullptr;
    HWND line_ = nullptr;
    HWND table_ = nullptr;
    HWND summary_ = nullptr;
    HFONT font_ = nullptr;
    TextTable table_content_;
    TextTable summary_content_;
    std::vector<SignatureBar> bars_;
    HWND chart_window_ = nullptr;
    HWND tip_ = nullptr;
    HWND focus_ = nullptr; // the control with the keyboard when the window went inactive
    std::size_t current_ = 0;
    std::size_t hovered_ = static_cast<std::size_t>(-1);
    std::wstring tip_text_;
    RECT chart_{};
    bool sized_ = false;
};

} // namespace unitfund::win32
