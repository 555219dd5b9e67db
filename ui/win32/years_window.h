#pragma once

#include <string>
#include <vector>

#include "report/table_text.h"
#include "texts/windows_api.h"

#include <commctrl.h>

namespace unitfund::win32 {

// Fills a list view in report mode with the table: a column a header cell,
// every cell right-aligned (but the first column, which a list keeps left),
// each column as wide as its widest text. The tooltips are the caller's to
// give (LVN_GETINFOTIP).
void show_in_list(HWND list, const TextTable& table);
// Each column of the list as wide as its title and its widest cell.
void fit_list_columns(HWND list, const TextTable& table);
// A cell's tooltip, or none outside the table.
std::string cell_tooltip(const TextTable& table, int row, int column);
// Gives a list's LVN_GETINFOTIP the text in place of the cell's own.
void answer_info_tip(NMLVGETINFOTIPW& tip, const std::string& text);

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
