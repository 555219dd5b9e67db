#pragma once

#include <string>
#include <vector>

#include "form/profit_form.h"
#include "texts/windows_api.h"

namespace unitfund::win32 {

// "Profit test": a top-level window owned by the main one, with what the
// test was worked out on (or why there is none) in a line at the top, the
// table and the summary in two list views (each cell's explanation its
// tooltip), and the profit signature as bars drawn with GDI beneath them.
// Closing it only hides it.
class ProfitWindow {
public:
    ProfitWindow(HINSTANCE instance, HWND owner, HFONT font);
    ~ProfitWindow();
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
    bool visible() const { return IsWindowVisible(window_) != FALSE; }
    // A cell's tooltip as either list gives it when the mouse rests on it.
    std::string table_tooltip(int row, int column) const;
    std::string summary_tooltip(int row, int column) const;
    // Where a year's bar is drawn, in the window's client coordinates.
    RECT bar_rect(std::size_t index) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void lay_out(int width, int height);
    void paint();
    int line_height() const;

    HWND window_ = nullptr;
    HWND line_ = nullptr;
    HWND table_ = nullptr;
    HWND summary_ = nullptr;
    HFONT font_ = nullptr;
    TextTable table_content_;
    TextTable summary_content_;
    std::vector<SignatureBar> bars_;
    RECT chart_{};
    bool sized_ = false;
};

} // namespace unitfund::win32
