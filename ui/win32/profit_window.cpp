#include "ui/win32/profit_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "texts/wide_text.h"
#include "ui/win32/owned_window.h"
#include "ui/win32/years_window.h"

namespace unitfund::win32 {

namespace {

constexpr wchar_t profit_class[] = L"UnitFundProfitTest";
constexpr DWORD profit_style = WS_OVERLAPPEDWINDOW;
constexpr int margin = 8;
constexpr int chart_height = 150;

constexpr int table_id = 1;
constexpr int summary_id = 2;

// The list's height for all its rows and its header, within its border.
int list_height(HWND list, int rows) {
    RECT header{};
    GetWindowRect(ListView_GetHeader(list), &header);
    RECT item{};
    int row_height = 0;
    if (ListView_GetItemCount(list) > 0 && ListView_GetItemRect(list, 0, &item, LVIR_BOUNDS))
        row_height = item.bottom - item.top;
    else
        row_height = HIWORD(ListView_ApproximateViewRect(list, -1, -1, 1));
    return (header.bottom - header.top) + std::max(rows, 1) * row_height +
           2 * GetSystemMetrics(SM_CYBORDER) + 2;
}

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
    window_ =
        CreateWindowExW(0, profit_class, widen(profit_window_title).c_str(), profit_style,
                        CW_USEDEFAULT, CW_USEDEFAULT, 720, 560, owner, nullptr, instance, this);
    line_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 100, 20,
                            window_, nullptr, instance, nullptr);
    table_ = report_list(instance, window_, table_id, WS_BORDER);
    // The summary is shown whole, its five lines never scrolled.
    summary_ = report_list(instance, window_, summary_id, WS_BORDER | LVS_NOSCROLL);
    set_font(font);
}

ProfitWindow::~ProfitWindow() {
    if (window_ != nullptr && IsWindow(window_))
        DestroyWindow(window_);
}

void ProfitWindow::set_font(HFONT font) {
    font_ = font;
    for (HWND control : {line_, table_, summary_})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    show_in_list(table_, table_content_);
    show_in_list(summary_, summary_content_);
    RECT client{};
    GetClientRect(window_, &client);
    lay_out(client.right, client.bottom);
}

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
    summary_content_ = {};
    if (!content.summary.empty())
        summary_content_.header = {"Figure", "Value"};
    for (const SummaryRow& row : content.summary)
        summary_content_.rows.push_back({{row.title, {}}, row.value});
    bars_ = content.bars;
    SetWindowTextW(line_, widen(content.message.empty() ? content.basis : content.message).c_str());
    show_in_list(table_, table_content_);
    show_in_list(summary_, summary_content_);
    const bool ran = !table_content_.rows.empty();
    ShowWindow(table_, ran ? SW_SHOW : SW_HIDE);
    ShowWindow(summary_, ran ? SW_SHOW : SW_HIDE);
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
}

// Top to bottom: the line, the table, the summary, the chart in what is left
// (at most its own height); a table taller than its room scrolls.
void ProfitWindow::lay_out(int width, int height) {
    const int line = line_height() + 4;
    const int inner = std::max(0, width - 2 * margin);
    MoveWindow(line_, margin, margin, inner, line, TRUE);
    int top = margin + line + margin / 2;
    const int summary_height = list_height(summary_, int(summary_content_.rows.size()));
    const int left_for_table = height - top - summary_height - chart_height / 2 - 3 * margin;
    const int table_height = std::max(
        line * 3, std::min(list_height(table_, int(table_content_.rows.size())), left_for_table));
    MoveWindow(table_, margin, top,
               std::min(inner, list_width(table_, table_content_.header.size()) +
                                   GetSystemMetrics(SM_CXVSCROLL)),
               table_height, TRUE);
    top += table_height + margin;
    MoveWindow(summary_, margin, top,
               std::min(inner, list_width(summary_, summary_content_.header.size()) + 4),
               summary_height, TRUE);
    top += summary_height + margin;
    chart_ = {margin, top, margin + inner, std::max<LONG>(top, height - margin)};
    InvalidateRect(window_, nullptr, TRUE);
}

RECT ProfitWindow::bar_rect(std::size_t index) const {
    const bool loss = std::any_of(bars_.begin(), bars_.end(),
                                  [](const SignatureBar& bar) { return bar.share < 0; });
    const int labels = line_height() + 4;
    const LONG plot_top = chart_.top + labels; // the title above the plot
    const LONG plot_bottom = std::max<LONG>(plot_top, chart_.bottom - labels);
    const int plot_height = static_cast<int>(plot_bottom - plot_top);
    const int slot = static_cast<int>(chart_.right - chart_.left) /
                     std::max<int>(1, static_cast<int>(bars_.size()));
    const int bar_width = std::max(2, slot * 3 / 5);
    const LONG left = chart_.left + static_cast<LONG>(index) * slot + (slot - bar_width) / 2;
    const int reach = loss ? plot_height / 2 : plot_height;
    const LONG zero = plot_top + reach;
    const int length = static_cast<int>(std::lround(std::fabs(bars_[index].share) * reach));
    return bars_[index].share >= 0 ? RECT{left, zero - length, left + bar_width, zero}
                                   : RECT{left, zero, left + bar_width, zero + length};
}

void ProfitWindow::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    if (!bars_.empty()) {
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
        LONG zero = 0;
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            const RECT bar = bar_rect(i);
            Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
            zero = bars_[i].share >= 0 ? bar.bottom : bar.top;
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
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_font);
        DeleteObject(axis);
        DeleteObject(outline);
        DeleteObject(fill);
    }
    EndPaint(window_, &ps);
}

std::string ProfitWindow::table_tooltip(int row, int column) const {
    return cell_tooltip(table_content_, row, column);
}

std::string ProfitWindow::summary_tooltip(int row, int column) const {
    return cell_tooltip(summary_content_, row, column);
}

LRESULT CALLBACK ProfitWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* profit = window_object<ProfitWindow>(window, message, lparam);
    place_when_first_shown(window, message, wparam);
    switch (message) {
    case WM_SIZE:
        if (profit != nullptr && profit->summary_ != nullptr)
            profit->lay_out(LOWORD(lparam), HIWORD(lparam));
        return 0;
    case WM_PAINT:
        if (profit != nullptr) {
            profit->paint();
            return 0;
        }
        break;
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_CONTEXTMENU:
        // The main window's menu, for the same actions.
        return SendMessageW(GetWindow(window, GW_OWNER), WM_CONTEXTMENU, wparam, lparam);
    case WM_NOTIFY:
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

} // namespace unitfund::win32
