/*
 * Shows a TextTable in a top-level window owned by the main one: a report-mode list view above a
 * static text that holds practice's score. show_table keeps a copy of the table, fills the list
 * through show_in_list and, the first time only, sizes the window to it with fit_to_table.
 * set_font, set_score and WM_SIZE all end in lay_out, which gives the score the lines its wrapped
 * text needs and the list the rest. The list asks for each cell's tooltip with LVN_GETINFOTIP,
 * which is answered from the kept copy through cell_tooltip and answer_info_tip; closing only
 * hides the window, and the destructor destroys it.
 */
#include "ui/win32/years_window.h"

#include <commctrl.h>

#include <algorithm>

#include "texts/wide_text.h"
#include "ui/win32/owned_window.h"

namespace unitfund::win32 {

namespace {

// The one class name that is both registered and created with below.
constexpr wchar_t years_class[] = L"UnitFundYearsSoFar";
// Shared with fit_to_table, whose AdjustWindowRectEx must use the same style to turn the wanted
// client size into a frame size.
constexpr DWORD years_style = WS_OVERLAPPEDWINDOW;

} // namespace

YearsWindow::YearsWindow(HINSTANCE instance, HWND owner, HFONT font)
    : font_(font) {
    register_owned_class(instance, owner, years_class, procedure, COLOR_WINDOW);
    window_ = CreateWindowExW(0, years_class, L"Years so far", years_style, CW_USEDEFAULT,
                              CW_USEDEFAULT, 640, 240, owner, nullptr, instance, this);
    // Each cell's tooltip comes from LVN_GETINFOTIP.
    list_ = report_list(instance, window_, 0, LVS_SINGLESEL);
    score_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                             window_, nullptr, instance, nullptr);
    set_font(font);
}

// The window may already be gone, for instance destroyed along with its owner, so the handle is
// checked before DestroyWindow.
YearsWindow::~YearsWindow() {
    if (window_ != nullptr && IsWindow(window_))
        DestroyWindow(window_);
}

void YearsWindow::set_font(HFONT font) {
    // Kept because lay_out measures the score's text with this font; the column widths are
    // measured again because the list's text widths change with the font.
    font_ = font;
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(score_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    fit_list_columns(list_, table_);
    lay_out();
}

void YearsWindow::set_score(const std::string& text) {
    SetWindowTextW(score_, widen(text).c_str());
    // SW_SHOWNA shows it without activating it; lay_out reads WS_VISIBLE, so the visibility has to
    // change before lay_out runs.
    ShowWindow(score_, text.empty() ? SW_HIDE : SW_SHOWNA);
    lay_out();
}

void YearsWindow::lay_out() {
    RECT client{};
    GetClientRect(window_, &client);
    int score_height = 0;
    if (score_ != nullptr && (GetWindowLongPtrW(score_, GWL_STYLE) & WS_VISIBLE) != 0) {
        // One wide character more than the length, for the terminator that GetWindowTextW writes;
        // the string is then cut to the count it copied.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(score_)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(score_, text.data(), static_cast<int>(text.size()))));
        HDC dc = GetDC(score_);
        const HGDIOBJ old = SelectObject(dc, font_);
        // With DT_CALCRECT and DT_WORDBREAK, DrawTextW keeps this width and sets bottom to the
        // height the wrapped text needs; the width is at least one pixel, so a tiny client still
        // measures.
        RECT size{0, 0, std::max<int>(client.right - 12, 1), 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &size,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(score_, dc);
        // Four pixels of room above and below the text: with a client 300 high and text measuring
        // 32, score_height is 40, the score goes at y 264 with height 32, and the list gets the
        // top 260.
        score_height = size.bottom + 8;
        MoveWindow(score_, 6, client.bottom - score_height + 4, client.right - 12, score_height - 8,
                   TRUE);
    }
    MoveWindow(list_, 0, 0, client.right, std::max<int>(client.bottom - score_height, 0), TRUE);
}

// Each column as wide as its title and its widest cell, with the list's
// margins: the list's own sizing cuts the titles under some systems and
// stretches the last column over whatever width is left, to none at all.
void fit_list_columns(HWND list, const TextTable& table) {
    // Example: a title 50 wide and a widest cell 80 wide give max(50 + 20, 80 + 16) = 96.
    constexpr int cell_margin = 16, title_margin = 20;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        int width = ListView_GetStringWidth(list, widen(table.header[c]).c_str()) + title_margin;
        // A row shorter than the header has no cell in this column and adds nothing to its width.
        for (const auto& row : table.rows)
            if (c < row.size())
                width = std::max(width, ListView_GetStringWidth(list, widen(row[c].text).c_str()) +
                                            cell_margin);
        ListView_SetColumnWidth(list, static_cast<int>(c), width);
    }
}

void show_in_list(HWND list, const TextTable& table) {
    // Drawing stays off while everything is rebuilt, so the list repaints once at the end, when
    // drawing is turned back on and the list invalidated.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    // Deleting column 0 until the call fails removes every column, however many the old table had.
    while (ListView_DeleteColumn(list, 0)) {
    }
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        std::wstring name = widen(table.header[c]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        // The list's first column is always left-aligned; the rest follow.
        column.fmt = LVCFMT_RIGHT;
        column.pszText = name.data();
        column.iSubItem = static_cast<int>(c);
        ListView_InsertColumn(list, static_cast<int>(c), &column);
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            std::wstring text = widen(table.rows[r][c].text);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.iSubItem = static_cast<int>(c);
            item.pszText = text.data();
            // The first cell inserts the row and the others fill its subitems, which need the row
            // to exist already, so the cells go in column order.
            if (c == 0)
                ListView_InsertItem(list, &item);
            else
                ListView_SetItem(list, &item);
        }
    }
    fit_list_columns(list, table);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

std::string cell_tooltip(const TextTable& table, int row, int column) {
    // The list can report -1 for an item or a subitem, and a row may have fewer cells than the
    // header; both give no tooltip.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table.rows.size() ||
        static_cast<std::size_t>(column) >= table.rows[static_cast<std::size_t>(row)].size())
        return {};
    return table.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].tooltip;
}

void answer_info_tip(NMLVGETINFOTIPW& tip, const std::string& text) {
    const std::wstring wide = widen(text);
    // There is no buffer to write into, not even room for the terminator.
    if (tip.cchTextMax <= 0)
        return;
    // One place is kept for the terminator: with cchTextMax 80 and a 100-character text, 79
    // characters are copied and index 79 gets the NUL. An empty text leaves only the terminator.
    const std::size_t n =
        std::min<std::size_t>(wide.size(), static_cast<std::size_t>(tip.cchTextMax) - 1);
    // Replaces the list's own text of the cell, which it offers first.
    std::copy_n(wide.c_str(), n, tip.pszText);
    tip.pszText[n] = L'\0';
}

void YearsWindow::show_table(const TextTable& table) {
    // The copy serves later tooltips and the column refits in set_font, after the caller's table
    // may be gone.
    table_ = table;
    show_in_list(list_, table);
    if (!table.rows.empty())
        ListView_EnsureVisible(list_, static_cast<int>(table.rows.size()) - 1, FALSE);
    // Only the first table sizes the window; later ones keep whatever size the user has given it.
    if (!sized_) {
        sized_ = true;
        fit_to_table();
    }
}

// As big as the whole table, with room for six years, where the screen allows.
void YearsWindow::fit_to_table() {
    // Room for a vertical scroll bar and a few pixels of border, on top of the columns' own
    // widths.
    int width = GetSystemMetrics(SM_CXVSCROLL) + 4;
    for (int c = 0; c < static_cast<int>(table_.header.size()); ++c)
        width += ListView_GetColumnWidth(list_, c);
    // The height in the high word is what the list needs to show six items.
    const DWORD size = ListView_ApproximateViewRect(list_, -1, -1, 6);
    const int height = HIWORD(size) + GetSystemMetrics(SM_CYHSCROLL) + 4;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // The width is at most the work area less 40 pixels and the height at most half the work area,
    // so a wide table still leaves the window on screen.
    RECT frame{0, 0, std::min<int>(width, area.right - area.left - 40),
               std::min<int>(height, (area.bottom - area.top) / 2)};
    AdjustWindowRectEx(&frame, years_style, FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string YearsWindow::tooltip(int row, int column) const {
    return cell_tooltip(table_, row, column);
}

LRESULT CALLBACK YearsWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // window_object may give null, so each case that uses years checks it first.
    auto* years = window_object<YearsWindow>(window, message, lparam);
    place_when_first_shown(window, message, wparam);
    switch (message) {
    case WM_SIZE:
        // list_ is still null for any size message that arrives before the constructor has made
        // the list.
        if (years != nullptr && years->list_ != nullptr)
            years->lay_out();
        return 0;
    case WM_CLOSE:
        // Hiding, instead of letting DefWindowProcW destroy the window, keeps window_ valid for
        // the next show_table.
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_CTLCOLORSTATIC: // the score, on the window's own background
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        // A system colour brush, so it is not deleted afterwards.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CONTEXTMENU:
        // The main window's menu, for the same actions; none while a modal
        // dialog has disabled the main window.
        if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && IsWindowEnabled(owner))
            return SendMessageW(owner, WM_CONTEXTMENU, wparam, lparam);
        return 0;
    case WM_NOTIFY:
        // Only info tips are answered here; every other notification goes on to DefWindowProcW.
        if (years != nullptr && reinterpret_cast<NMHDR*>(lparam)->code == LVN_GETINFOTIPW) {
            auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
            answer_info_tip(*tip, years->tooltip(tip->iItem, tip->iSubItem));
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace unitfund::win32
