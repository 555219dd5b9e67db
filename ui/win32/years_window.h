#pragma once

#include <string>
#include <vector>

#include "report/table_text.h"
#include "texts/windows_api.h"

namespace unitfund::win32 {

// "Years so far": a second top-level window, owned by the main one, with the
// table in a list view, a column a header cell, every cell right-aligned and
// with its own tooltip. Closing it only hides it.
class YearsWindow {
public:
    YearsWindow(HINSTANCE instance, HWND owner, HFONT font);
    ~YearsWindow();
    YearsWindow(const YearsWindow&) = delete;
    YearsWindow& operator=(const YearsWindow&) = delete;

    // Fills the list with the table, the last year in view; the first time,
    // the window is sized to the whole table where the screen allows.
    void show_table(const TextTable& table);
    void set_font(HFONT font);
    // Practice's score beneath the table; an empty text hides it.
    void set_score(const std::string& text);

    HWND window() const { return window_; }
    HWND list() const { return list_; }
    HWND score() const { return score_; }
    bool visible() const { return IsWindowVisible(window_) != FALSE; }
    // A cell's tooltip as the list gives it when the mouse rests on it.
    std::string tooltip(int row, int column) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void fit_to_table();
    // The list above the score, which takes the lines its text needs.
    void lay_out();

    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND score_ = nullptr;
    HFONT font_ = nullptr;
    TextTable table_;
    bool sized_ = false;
};

} // namespace unitfund::win32
