/*
 * Builds the profit test window: a status line, two report lists for the table and the summary,
 * and a bar chart drawn with GDI in its own child window, all under one owned top-level window.
 * show_content copies the content into the fields, fills the lists, sizes the window the first
 * time only, and lays the children out. lay_out sets chart_, which bar_rect, slot_rect and
 * paint_chart all read, so layout has to run before the chart is painted or hit-tested. procedure
 * handles sizing, restoring focus, hiding on close and the lists' tooltips. chart_procedure reads
 * the object from its parent's user data and turns keys, clicks and hovers into move_current,
 * show_tip and tell, where current_ and hovered_ together decide whether the tracking tooltip
 * shows.
 */
#include "ui/win32/profit_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "texts/wide_text.h"
#include "ui/win32/owned_window.h"
#include "ui/win32/years_window.h"

namespace unitfund::win32 {

namespace {

// The chart's class is registered once per instance; the constructor checks for it with
// GetClassInfoExW first.
constexpr wchar_t profit_class[] = L"UnitFundProfitTest";
constexpr wchar_t chart_class[] = L"UnitFundSignatureBars";
constexpr DWORD profit_style = WS_OVERLAPPEDWINDOW;
constexpr int margin = 8;
// The first sizing reserves the full chart height, while lay_out reserves only half of it before
// it shrinks the table.
constexpr int chart_height = 150;

constexpr int table_id = 1;
constexpr int summary_id = 2;
constexpr int chart_id = 3;
// Marks "the mouse is over no bar" in hovered_, and matches hovered_'s initial value.
constexpr std::size_t no_bar = static_cast<std::size_t>(-1);
// The id of the single tool the bars' tooltip tracks; every TTTOOLINFOW for it names this id and
// chart_window_.
constexpr UINT_PTR tip_tool = 1;

// The list's height for all its rows and its header, within its border.
int list_height(HWND list, int rows) {
    RECT header{};
    // Only the header's height is used, so its screen rectangle is enough.
    GetWindowRect(ListView_GetHeader(list), &header);
    RECT item{};
    int row_height = 0;
    // The first row is measured when one exists; otherwise the approximate view of one item gives
    // the height in its high word.
    if (ListView_GetItemCount(list) > 0 && ListView_GetItemRect(list, 0, &item, LVIR_BOUNDS))
        row_height = item.bottom - item.top;
    else
        row_height = HIWORD(ListView_ApproximateViewRect(list, -1, -1, 1));
    // A list with no rows still gets room for one row. For example, header 24, row 20, three rows
    // and border 1 give 24 + 60 + 2 + 2 = 88.
    return (header.bottom - header.top) + std::max(rows, 1) * row_height +
           2 * GetSystemMetrics(SM_CYBORDER) + 2;
}

// The sum of the column widths plus the borders; the column count comes from the header of the
// text table.
int list_width(HWND list, std::size_t columns) {
    int width = 2 * GetSystemMetrics(SM_CXBORDER) + 2;
    for (int c = 0; c < static_cast<int>(columns); ++c)
        width += ListView_GetColumnWidth(list, c);
    return width;
}

} // namespace

ProfitWindow::ProfitWindow(HINSTANCE instance, HWND owner, HFONT font)
    : font_(font) {
    register_owned_class(instance, owner, profit_class, procedure, COLOR_BTNFACE);
    // this goes in as the creation parameter, which procedure uses to find the object; the
    // children do not exist yet during this call.
    window_ =
        CreateWindowExW(0, profit_class, widen(profit_window_title).c_str(), profit_style,
                        CW_USEDEFAULT, CW_USEDEFAULT, 720, 560, owner, nullptr, instance, this);
    line_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 100, 20,
                            window_, nullptr, instance, nullptr);
    table_ = report_list(instance, window_, table_id, WS_BORDER | WS_TABSTOP);
    // The summary is shown whole, its five lines never scrolled.
    summary_ = report_list(instance, window_, summary_id, WS_BORDER | WS_TABSTOP | LVS_NOSCROLL);
    // The chart after the tables, in the Tab order as on the screen.
    WNDCLASSEXW chart{};
    chart.cbSize = sizeof chart;
    // Registering again for a second ProfitWindow would fail, so the class is registered only when
    // it is not already known.
    if (GetClassInfoExW(instance, chart_class, &chart) == FALSE) {
        chart.style = CS_HREDRAW | CS_VREDRAW;
        chart.lpfnWndProc = chart_procedure;
        chart.hInstance = instance;
        chart.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        chart.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        chart.lpszClassName = chart_class;
        RegisterClassExW(&chart);
    }
    // Created without WS_VISIBLE; show_content shows it only when there are bars.
    chart_window_ = CreateWindowExW(
        0, chart_class, widen(profit_chart_title).c_str(), WS_CHILD | WS_TABSTOP, 0, 0, 100, 100,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(chart_id)), instance, nullptr);
    // The chart's accessible name and description come from this object's accessible_name and
    // accessible_description.
    name_for_assistive_technology(chart_window_, *this);
    // The bars' tooltip, shown where the window puts it: beneath the chart.
    tip_ = tracking_tooltip(instance, window_, chart_window_, tip_tool, 480, TTS_ALWAYSTIP);
    // Sends the font to the controls, fills the (still empty) lists and does the first layout.
    set_font(font);
}

ProfitWindow::~ProfitWindow() {
    // Each handle is checked with IsWindow so that a window already gone is not destroyed again;
    // the children go with window_.
    if (tip_ != nullptr && IsWindow(tip_))
        DestroyWindow(tip_);
    if (window_ != nullptr && IsWindow(window_))
        DestroyWindow(window_);
}

void ProfitWindow::set_font(HFONT font) {
    font_ = font;
    // The chart is left out because paint_chart selects font_ itself.
    for (HWND control : {line_, table_, summary_, tip_})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The lists are refilled and laid out again, so that their heights and widths are measured
    // with the new font.
    show_in_list(table_, table_content_);
    show_in_list(summary_, summary_content_);
    RECT client{};
    GetClientRect(window_, &client);
    lay_out(client.right, client.bottom);
}

// Measured with font_ in a DC of window_; this height sets the status line, the chart's title and
// year rows, and the top of the focus frame.
int ProfitWindow::line_height() const {
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return metrics.tmHeight;
}

void ProfitWindow::show_content(const ProfitContent& content) {
    table_content_ = content.table;
    // The summary becomes a two-column table; it gets its header only when there are summary rows.
    summary_content_ = {};
    if (!content.summary.empty())
        summary_content_.header = {"Figure", "Value"};
    for (const SummaryRow& row : content.summary)
        summary_content_.rows.push_back({{row.title, {}}, row.value});
    bars_ = content.bars;
    // The keyboard's bar survives new content while it is still in range; otherwise it goes back
    // to the first. hovered_ is cleared because the bars may differ.
    if (current_ >= bars_.size())
        current_ = 0;
    hovered_ = no_bar;
    // A non-empty message takes the place of the basis in the top line.
    SetWindowTextW(line_, widen(content.message.empty() ? content.basis : content.message).c_str());
    show_in_list(table_, table_content_);
    show_in_list(summary_, summary_content_);
    // Both lists hide when the table has no rows; the chart hides separately when there are no
    // bars.
    const bool ran = !table_content_.rows.empty();
    ShowWindow(table_, ran ? SW_SHOW : SW_HIDE);
    ShowWindow(summary_, ran ? SW_SHOW : SW_HIDE);
    ShowWindow(chart_window_, bars_.empty() ? SW_HIDE : SW_SHOW);
    // Done once only, so later content does not undo a size the user has chosen.
    if (!sized_) {
        sized_ = true;
        // As big as the whole table and the chart, where the screen allows.
        const int width = std::max(480, list_width(table_, table_content_.header.size())) +
                          2 * margin + GetSystemMetrics(SM_CXVSCROLL);
        const int height = 4 * margin + 2 * line_height() +
                           list_height(table_, int(table_content_.rows.size())) +
                           list_height(summary_, int(summary_content_.rows.size())) + chart_height;
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        // Each side is capped at the work area less 40 pixels; AdjustWindowRectEx then turns that
        // client size into the frame size.
        RECT frame{0, 0, std::min<int>(width, area.right - area.left - 40),
                   std::min<int>(height, area.bottom - area.top - 40)};
        AdjustWindowRectEx(&frame, profit_style, FALSE, 0);
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client{};
    GetClientRect(window_, &client);
    lay_out(client.right, client.bottom);
    InvalidateRect(window_, nullptr, TRUE);
    // The content may have changed the current bar's tooltip while the chart has the keyboard.
    tell();
}

// Top to bottom: the line, the table, the summary, the chart in what is left
// (at most its own height); a table taller than its room scrolls.
void ProfitWindow::lay_out(int width, int height) {
    // Text height plus 4 pixels of room for the static line.
    const int line = line_height() + 4;
    const int inner = std::max(0, width - 2 * margin);
    MoveWindow(line_, margin, margin, inner, line, TRUE);
    int top = margin + line + margin / 2;
    const int summary_height = list_height(summary_, int(summary_content_.rows.size()));
    const int left_for_table = height - top - summary_height - chart_height / 2 - 3 * margin;
    const int table_height = std::max(
        line * 3, std::min(list_height(table_, int(table_content_.rows.size())), left_for_table));
    // The table's full column width plus a scrollbar, capped by the room inside the margins.
    MoveWindow(table_, margin, top,
               std::min(inner, list_width(table_, table_content_.header.size()) +
                                   GetSystemMetrics(SM_CXVSCROLL)),
               table_height, TRUE);
    top += table_height + margin;
    // Only 4 pixels are added here, since the summary never scrolls.
    MoveWindow(summary_, margin, top,
               std::min(inner, list_width(summary_, summary_content_.header.size()) + 4),
               summary_height, TRUE);
    top += summary_height + margin;
    // chart_ is in the parent's client coordinates; its bottom never goes above its top, so a
    // cramped window leaves it zero high.
    chart_ = {margin, top, margin + inner, std::max<LONG>(top, height - margin)};
    MoveWindow(chart_window_, chart_.left, chart_.top, chart_.right - chart_.left,
               chart_.bottom - chart_.top, TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

RECT ProfitWindow::bar_rect(std::size_t index) const {
    // With any loss, the zero line sits in the middle of the plot and bars reach half its height;
    // otherwise zero is at the bottom.
    const bool loss = std::any_of(bars_.begin(), bars_.end(),
                                  [](const SignatureBar& bar) { return bar.share < 0; });
    const int labels = line_height() + 4;
    // One text row is kept above the plot for the title and one below it for the years.
    const LONG plot_top = chart_.top + labels; // the title above the plot
    const LONG plot_bottom = std::max<LONG>(plot_top, chart_.bottom - labels);
    const int plot_height = static_cast<int>(plot_bottom - plot_top);
    // Integer division leaves any spare pixels at the right. For example, width 500 and four bars
    // give slot 125 and bar 75, placed 25 pixels in.
    const int slot = static_cast<int>(chart_.right - chart_.left) /
                     std::max<int>(1, static_cast<int>(bars_.size()));
    const int bar_width = std::max(2, slot * 3 / 5);
    const LONG left = chart_.left + static_cast<LONG>(index) * slot + (slot - bar_width) / 2;
    const int reach = loss ? plot_height / 2 : plot_height;
    const LONG zero = plot_top + reach;
    // A share is scaled by reach: with plot height 100 and no losses, 0.4 gives 40 pixels above
    // zero; with a loss, −0.4 gives 20 pixels below the middle.
    const int length = static_cast<int>(std::lround(std::fabs(bars_[index].share) * reach));
    return bars_[index].share >= 0 ? RECT{left, zero - length, left + bar_width, zero}
                                   : RECT{left, zero, left + bar_width, zero + length};
}

// The slots are the same as bar_rect's, but start at 0 and span the chart's whole height, so mouse
// points in the chart window can be tested against them directly.
RECT ProfitWindow::slot_rect(std::size_t index) const {
    const int slot = static_cast<int>(chart_.right - chart_.left) /
                     std::max<int>(1, static_cast<int>(bars_.size()));
    const LONG left = static_cast<LONG>(index) * slot;
    return {left, 0, left + slot, chart_.bottom - chart_.top};
}

// Drawn in the window's coordinates, where bar_rect gives the bars.
void ProfitWindow::paint_chart() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(chart_window_, &ps);
    if (!bars_.empty()) {
        POINT origin{};
        // Moving the viewport origin by −chart_ puts the parent-coordinate rectangles from
        // bar_rect inside the chart window.
        SetViewportOrgEx(dc, -chart_.left, -chart_.top, &origin);
        HGDIOBJ old_font = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        std::wstring title = widen(profit_chart_title);
        TextOutW(dc, chart_.left, chart_.top, title.c_str(), static_cast<int>(title.size()));
        // The report's signature colour, outlined darker so that the bars
        // stand apart without colour.
        HBRUSH fill = CreateSolidBrush(RGB(0x7f, 0xc9, 0xa8));
        HPEN outline = CreatePen(PS_SOLID, 1, RGB(0x2f, 0x6f, 0x55));
        HGDIOBJ old_pen = SelectObject(dc, outline);
        HGDIOBJ old_brush = SelectObject(dc, fill);
        // Each bar's base lies on the zero line, so the base of the last bar drawn gives the
        // axis's height.
        LONG zero = 0;
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            const RECT bar = bar_rect(i);
            Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
            zero = bars_[i].share >= 0 ? bar.bottom : bar.top;
            // The year is centred in a box 30 pixels wider than the bar on each side, at the
            // chart's bottom.
            RECT label{bar.left - 30, chart_.bottom - line_height() - 2, bar.right + 30,
                       chart_.bottom};
            std::wstring year = std::to_wstring(bars_[i].year);
            DrawTextW(dc, year.c_str(), static_cast<int>(year.size()), &label,
                      DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        HPEN axis = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        SelectObject(dc, axis);
        MoveToEx(dc, chart_.left, zero, nullptr);
        LineTo(dc, chart_.right, zero);
        // Restored before the focus mark, which uses slot_rect's own coordinates.
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        // With the keyboard here: the current bar's column, its year
        // included, framed in the highlight's colour, and the system's
        // dotted focus frame around the chart; both system colours, kept
        // by a high-contrast theme.
        HPEN mark = CreatePen(PS_INSIDEFRAME, 2, GetSysColor(COLOR_HIGHLIGHT));
        if (GetFocus() == chart_window_ && current_ < bars_.size()) {
            SelectObject(dc, mark);
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            const RECT slot = slot_rect(current_);
            Rectangle(dc, slot.left + 1, slot.top + line_height() + 1, slot.right - 1,
                      slot.bottom - 1);
            RECT client{};
            GetClientRect(chart_window_, &client);
            DrawFocusRect(dc, &client);
        }
        // The old objects are selected back before DeleteObject, because a pen or brush still
        // selected into a DC is not freed.
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_font);
        DeleteObject(mark);
        DeleteObject(axis);
        DeleteObject(outline);
        DeleteObject(fill);
    }
    EndPaint(chart_window_, &ps);
}

void ProfitWindow::move_current(std::size_t index) {
    // Ignores indexes past the end, which covers every key when there are no bars.
    if (index >= bars_.size())
        return;
    current_ = index;
    InvalidateRect(chart_window_, nullptr, TRUE);
    tell();
    // The chart's accessible name and description depend on current_, so the screen reader is told
    // both changed.
    notify_name_changed(chart_window_);
    notify_description_changed(chart_window_);
}

void ProfitWindow::tell() {
    if (GetFocus() == chart_window_ && current_ < bars_.size()) {
        const RECT slot = slot_rect(current_);
        POINT at{slot.left, slot.bottom + 4};
        ClientToScreen(chart_window_, &at);
        show_tip(bars_[current_].tip, at);
    } else if (hovered_ == no_bar) {
        hide_tip();
    }
}

// At `at` (in the screen's coordinates, beneath the chart), or above the
// chart where the work area has no room beneath it; inside the work area.
void ProfitWindow::show_tip(const std::string& text, POINT at) {
    // The tooltip gets a pointer into tip_text_, so it is kept in a member that outlives this
    // call; shown_tip also reads it.
    tip_text_ = widen(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = chart_window_;
    tool.uId = tip_tool;
    tool.lpszText = tip_text_.data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // The bubble's width is in the low word and its height in the high word.
    const LRESULT size = SendMessageW(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT chart{};
    GetWindowRect(chart_window_, &chart);
    // Moved above the chart when it would pass the work area's bottom, then pulled inside
    // horizontally. For example, right edge 1920, width 300 and x 1800 give x 1620.
    if (at.y + HIWORD(size) > area.bottom)
        at.y = chart.top - HIWORD(size) - 4;
    at.x = std::max<LONG>(area.left, std::min<LONG>(at.x, area.right - LOWORD(size)));
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void ProfitWindow::hide_tip() {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = chart_window_;
    tool.uId = tip_tool;
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    // Cleared so that tip_text_ holds nothing once the tip is hidden.
    tip_text_.clear();
}

std::string ProfitWindow::shown_tip() const {
    return IsWindowVisible(tip_) != FALSE ? narrow(tip_text_) : std::string();
}

// The chart by its title, and its bars' figures as its description; with
// the keyboard on it, the current bar by its name, explained.
std::wstring ProfitWindow::accessible_name(HWND) const {
    if (GetFocus() == chart_window_ && current_ < bars_.size())
        return widen(bars_[current_].name);
    return widen(profit_chart_title);
}

std::wstring ProfitWindow::accessible_description(HWND) const {
    if (GetFocus() == chart_window_ && current_ < bars_.size())
        return widen(bars_[current_].tip);
    std::string figures;
    for (const SignatureBar& bar : bars_)
        figures += (figures.empty() ? "" : "; ") + bar.name;
    return widen(figures);
}

bool ProfitWindow::filter(MSG& message) {
    // IsDialogMessageW moves focus on Tab and turns Escape into a WM_COMMAND with IDCANCEL, which
    // procedure handles.
    return IsDialogMessageW(window_, &message) != FALSE;
}

std::string ProfitWindow::table_tooltip(int row, int column) const {
    return cell_tooltip(table_content_, row, column);
}

std::string ProfitWindow::summary_tooltip(int row, int column) const {
    return cell_tooltip(summary_content_, row, column);
}

LRESULT CALLBACK ProfitWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null for the messages that arrive before the object is attached, hence the checks below.
    auto* profit = window_object<ProfitWindow>(window, message, lparam);
    place_when_first_shown(window, message, wparam);
    switch (message) {
    case WM_SIZE:
        // summary_ is still null while CreateWindowExW for window_ is running, so the early
        // WM_SIZE skips the layout.
        if (profit != nullptr && profit->summary_ != nullptr)
            profit->lay_out(LOWORD(lparam), HIWORD(lparam));
        return 0;
    case WM_ACTIVATE:
        // The keyboard comes back where it was, the table the first time.
        if (profit != nullptr) {
            if (LOWORD(wparam) == WA_INACTIVE) {
                if (HWND focus = GetFocus(); focus != nullptr && IsChild(window, focus))
                    profit->focus_ = focus;
            } else {
                // Returning 0 keeps DefWindowProc from setting the focus itself; a remembered
                // control that is now hidden gives way to the table.
                SetFocus(profit->focus_ != nullptr && IsWindowVisible(profit->focus_)
                             ? profit->focus_
                             : profit->table_);
            }
            return 0;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wparam) != IDCANCEL)
            break;
        [[fallthrough]]; // Escape
    case WM_CLOSE:
        if (profit != nullptr)
            profit->hide_tip();
        ShowWindow(window, SW_HIDE);
        if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr)
            SetActiveWindow(owner);
        return 0;
    case WM_CONTEXTMENU:
        // The main window's menu, for the same actions.
        return SendMessageW(GetWindow(window, GW_OWNER), WM_CONTEXTMENU, wparam, lparam);
    case WM_NOTIFY:
        // Any list other than table_ is taken to be the summary.
        if (profit != nullptr && reinterpret_cast<NMHDR*>(lparam)->code == LVN_GETINFOTIPW) {
            auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
            answer_info_tip(*tip, tip->hdr.hwndFrom == profit->table_
                                      ? profit->table_tooltip(tip->iItem, tip->iSubItem)
                                      : profit->summary_tooltip(tip->iItem, tip->iSubItem));
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK ProfitWindow::chart_procedure(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
    // The chart's own user data is the screen reader's (its name and
    // description come from here): the window is found from its parent's.
    auto* profit =
        reinterpret_cast<ProfitWindow*>(GetWindowLongPtrW(GetParent(window), GWLP_USERDATA));
    // Messages before the parent has its object, including those during creation, get the default
    // handling.
    if (profit == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case WM_PAINT:
        profit->paint_chart();
        return 0;
    case WM_GETDLGCODE:
        // IsDialogMessageW then passes the arrow keys to the chart instead of moving the focus
        // with them; Tab still moves the focus.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        // With no bars this is 0, which move_current rejects, so the keys do nothing.
        const std::size_t last = profit->bars_.empty() ? 0 : profit->bars_.size() - 1;
        switch (wparam) {
        case VK_LEFT:
            profit->move_current(profit->current_ > 0 ? profit->current_ - 1 : 0);
            return 0;
        case VK_RIGHT:
            profit->move_current(std::min(profit->current_ + 1, last));
            return 0;
        case VK_HOME:
            profit->move_current(0);
            return 0;
        case VK_END:
            profit->move_current(last);
            return 0;
        }
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus marks appear or go, the tooltip follows the keyboard, and the name switches
        // between the chart's title and the current bar's name.
        InvalidateRect(window, nullptr, TRUE);
        profit->tell();
        notify_name_changed(window);
        return 0;
    case WM_LBUTTONDOWN:
        // The focus comes first, so move_current's tell shows the tooltip; a click in the spare
        // pixels past the last slot selects no bar.
        SetFocus(window);
        for (std::size_t i = 0; i < profit->bars_.size(); ++i) {
            const RECT slot = profit->slot_rect(i);
            if (PtInRect(&slot, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) != FALSE)
                profit->move_current(i);
        }
        return 0;
    case WM_MOUSEMOVE: {
        // The bar under the mouse shows its tooltip where the keyboard's does.
        std::size_t over = no_bar;
        for (std::size_t i = 0; i < profit->bars_.size(); ++i) {
            const RECT slot = profit->slot_rect(i);
            if (PtInRect(&slot, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) != FALSE)
                over = i;
        }
        // Only a change of slot moves the tooltip; leaving every slot hands it back to tell, which
        // shows the keyboard's bar or hides the tip.
        if (over != profit->hovered_) {
            profit->hovered_ = over;
            if (over == no_bar) {
                profit->tell();
            } else {
                const RECT slot = profit->slot_rect(over);
                POINT at{slot.left, slot.bottom + 4};
                ClientToScreen(window, &at);
                profit->show_tip(profit->bars_[over].tip, at);
            }
        }
        // WM_MOUSELEAVE ends the tracking, so it is asked for again on each move.
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window, 0};
        TrackMouseEvent(&leave);
        return 0;
    }
    case WM_MOUSELEAVE:
        // tell then shows the keyboard's bar if the chart has the focus, or hides the tip.
        profit->hovered_ = no_bar;
        profit->tell();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace unitfund::win32
