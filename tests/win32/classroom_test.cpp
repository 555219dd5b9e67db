// The Windows window in a classroom: the marked boxes, the rejected box
// selected, undo, the years so far in their own window, and the zoom, each
// by its shortcut through the message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "form/layout.h"
#include "form/presenter.h"
#include "report/profit_run.h"
#include "report/profit_table.h"
#include "texts/locale_settings.h"
#include "ui/win32/capture.h"
#include "ui/win32/form_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

// The colour behind a box's text, at its right end where no text is.
std::uint32_t box_background(Window& window, std::string_view box) {
    pump(window.form, 100);
    const Picture picture = capture_client(window.form.window());
    RECT r{};
    GetWindowRect(window.form.control(box), &r);
    MapWindowPoints(HWND_DESKTOP, window.form.window(), reinterpret_cast<POINT*>(&r), 2);
    return picture.at(r.right - 6, (r.top + r.bottom) / 2);
}

TEST(Win32Classroom, ABoxIsMarkedWhileItDiffersFromTheLastReset) {
    Window window;
    const std::uint32_t plain = box_background(window, "Edit1");
    window.type("Edit1", "2000");
    EXPECT_EQ(box_background(window, "Edit1"), plain) << "nothing is marked before the first Reset";
    window.click("Resetbtn");
    window.type("Edit3", "0.1");
    EXPECT_EQ(box_background(window, "Edit3"), 0xfff0b3u) << "pale yellow";
    EXPECT_EQ(box_background(window, "Edit4"), plain);
    EXPECT_EQ(tooltip_of(window.form, window["Edit3"]), changed_box_tooltip);
    window.type("Edit3", "0.05");
    EXPECT_EQ(box_background(window, "Edit3"), plain) << "the Reset's text again";
    EXPECT_EQ(tooltip_of(window.form, window["Edit3"]), "");
}

TEST(Win32Classroom, TheRejectedBoxHasTheFocusWithItsTextSelected) {
    Window window;
    window.type("Edit10", "five");
    DialogWatcher watcher([](HWND dialog) { click_button(dialog, "&OK"); });
    window.click("Resetbtn");
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(GetFocus(), window["Edit10"]);
    DWORD start = 1, end = 0;
    SendMessageW(window["Edit10"], EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

// Ctrl+Z on the window undoes the last step, texts, buttons and focus; in a
// box it is the box's own undo of its typing.
TEST(Win32Classroom, CtrlZUndoesTheLastStepButNotInABox) {
    Window window;
    window.click("Resetbtn");
    window.click("premiumbtn");
    window.click("Button1");
    ASSERT_EQ(window.text("alloclabel"), "£500");
    ASSERT_EQ(GetFocus(), window["Button2"]);
    window.ctrl('Z');
    EXPECT_EQ(window.text("alloclabel"), "");
    EXPECT_EQ(window.text("premiumlabel"), "£1000");
    EXPECT_EQ(GetFocus(), window["Button1"]);
    EXPECT_TRUE(IsWindowEnabled(window["Button1"]));
    EXPECT_FALSE(IsWindowEnabled(window["Button2"]));

    SetFocus(window["Edit5"]);
    window.ctrl('Z');
    EXPECT_EQ(window.text("premiumlabel"), "£1000") << "the step stays";
}

// While the error dialog is up, neither window takes input: the years window
// is disabled with the main one, and Undo commands sent then are dropped.
TEST(Win32Classroom, NothingRunsBehindTheErrorDialog) {
    Window window;
    window.click("Resetbtn");
    window.click("premiumbtn");
    window.click("Button1");
    SetFocus(window["Resetbtn"]);
    window.ctrl('Y');
    const YearsWindow* years = window.form.years();
    ASSERT_NE(years, nullptr);
    window.type("Edit1", "abc");
    bool years_enabled = true;
    bool main_enabled = true;
    DialogWatcher watcher([&](HWND dialog) {
        years_enabled = IsWindowEnabled(years->window()) != FALSE;
        main_enabled = IsWindowEnabled(window.form.window()) != FALSE;
        const WPARAM undo = MAKEWPARAM(FormWindow::command_of(FormAction::Undo), 0);
        SendMessageW(window.form.window(), WM_COMMAND, undo, 0);
        SendMessageW(window.form.window(), WM_COMMAND, MAKEWPARAM(LOWORD(undo), 1), 0);
        click_button(dialog, "&OK");
    });
    window.click("Resetbtn");
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_FALSE(years_enabled);
    EXPECT_FALSE(main_enabled);
    EXPECT_EQ(window.text("alloclabel"), "\u00a3500") << "no step was undone";
    EXPECT_TRUE(IsWindowEnabled(years->window())) << "enabled again once answered";
}

// Ctrl+Y: the second window, its table the presenter's, each cell's tooltip
// the cell's; it follows the steps while it is open.
TEST(Win32Classroom, YearsSoFarShowsTheTableInItsOwnWindow) {
    Window window;
    window.click("Resetbtn");
    for (const Step step : all_steps)
        window.click(step_button_name(step));
    SetFocus(window["Resetbtn"]);
    window.ctrl('Y');
    const YearsWindow* years = window.form.years();
    ASSERT_NE(years, nullptr);
    EXPECT_TRUE(years->visible());
    EXPECT_EQ(text_of(years->window()), "Years so far");
    EXPECT_EQ(GetWindow(years->window(), GW_OWNER), window.form.window());

    const auto check = [&](const std::string& when) {
        const TextTable table = window.form.presenter().years();
        HWND list = years->list();
        HWND header = ListView_GetHeader(list);
        ASSERT_EQ(Header_GetItemCount(header), static_cast<int>(table.header.size())) << when;
        for (int c = 0; c < Header_GetItemCount(header); ++c) {
            wchar_t name[128] = {};
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = name;
            item.cchTextMax = 128;
            Header_GetItem(header, c, &item);
            EXPECT_EQ(narrow(name), table.header[static_cast<std::size_t>(c)]) << when;
            // The whole title shows, and every cell beneath it.
            int needed = ListView_GetStringWidth(list, name);
            for (const auto& row : table.rows)
                needed = std::max(needed,
                                  ListView_GetStringWidth(
                                      list, widen(row[static_cast<std::size_t>(c)].text).c_str()));
            EXPECT_GT(ListView_GetColumnWidth(list, c), needed) << name << " " << when;
        }
        ASSERT_EQ(ListView_GetItemCount(list), static_cast<int>(table.rows.size())) << when;
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
                wchar_t cell[256] = {};
                ListView_GetItemText(list, static_cast<int>(r), static_cast<int>(c), cell, 256);
                EXPECT_EQ(narrow(cell), table.rows[r][c].text)
                    << when << ", row " << r << ", column " << c;
                // What the list asks when the mouse rests on the cell.
                wchar_t tip[1024] = {};
                NMLVGETINFOTIPW ask{};
                ask.hdr = {list, 0, LVN_GETINFOTIPW};
                ask.pszText = tip;
                ask.cchTextMax = 1024;
                ask.iItem = static_cast<int>(r);
                ask.iSubItem = static_cast<int>(c);
                SendMessageW(years->window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
                EXPECT_EQ(narrow(tip), table.rows[r][c].tooltip)
                    << when << ", row " << r << ", column " << c;
            }
    };
    check("after a year");
    ASSERT_EQ(window.form.presenter().years().rows.size(), 1u);
    EXPECT_FALSE(window.form.presenter().years().rows[0][1].tooltip.empty());
    window.click("premiumbtn");
    window.click("Button1");
    check("in the second year");
}

// Asks a list's owner for a cell's tooltip, as the list does when the mouse
// rests on the cell.
std::string info_tip(HWND owner, HWND list, int row, int column) {
    wchar_t tip[1024] = {};
    NMLVGETINFOTIPW ask{};
    ask.hdr = {list, 0, LVN_GETINFOTIPW};
    ask.pszText = tip;
    ask.cchTextMax = 1024;
    ask.iItem = row;
    ask.iSubItem = column;
    SendMessageW(owner, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    return narrow(tip);
}

std::string cell_text(HWND list, int row, int column) {
    wchar_t cell[256] = {};
    ListView_GetItemText(list, row, column, cell, 256);
    return narrow(cell);
}

// Ctrl+P: nothing before the first Reset; then the insurer's view of the
// last Reset's policy in its own window, each figure the one the table
// tool's --profit prints, in the reader's terms, with its explanation; the
// open window follows the next Reset.
TEST(Win32Classroom, CtrlPShowsTheProfitTestOfTheLastReset) {
    Window window;
    SetFocus(window["Resetbtn"]);
    window.ctrl('P');
    EXPECT_EQ(window.form.profit(), nullptr);
    window.click("Resetbtn");
    SetFocus(window["premiumbtn"]);
    window.ctrl('P');
    const ProfitWindow* profit = window.form.profit();
    ASSERT_NE(profit, nullptr);
    EXPECT_TRUE(profit->visible());
    EXPECT_EQ(text_of(profit->window()), "Profit test");
    EXPECT_EQ(GetWindow(profit->window(), GW_OWNER), window.form.window());

    const NumberSettings& settings = window.form.presenter().settings();
    const ProfitRun tool = run_profit_test(default_assumption_texts(settings.decimal_separator),
                                           default_risk_discount_text(settings), false, settings);
    ASSERT_TRUE(tool.test);
    ASSERT_EQ(ListView_GetItemCount(profit->table()), 5);
    // The profit's column: after the year, in the report's order.
    int column = 1;
    while (profit_columns[static_cast<std::size_t>(column - 1)].kind != ProfitFigure::Profit)
        ++column;
    EXPECT_EQ(cell_text(profit->table(), 1, column),
              figure_text(FigureForm::Money, tool.test->rows[1].profit, settings));
    EXPECT_EQ(info_tip(profit->window(), profit->table(), 1, column).rfind("Profit = ", 0), 0u);
    EXPECT_EQ(cell_text(profit->summary(), 0, 0), "Net present value");
    EXPECT_EQ(cell_text(profit->summary(), 0, 1),
              figure_text(FigureForm::Money, tool.test->npv, settings));
    EXPECT_EQ(info_tip(profit->window(), profit->summary(), 0, 1).rfind("NPV = ", 0), 0u);
    // Every bar inside the window, the largest reaching up from the zero line.
    RECT client{};
    GetClientRect(profit->window(), &client);
    for (std::size_t b = 0; b < 5; ++b) {
        const RECT bar = profit->bar_rect(b);
        EXPECT_GE(bar.top, client.top);
        EXPECT_LE(bar.bottom, client.bottom);
    }

    window.type("Edit1", "2000");
    window.click("Resetbtn");
    EXPECT_NE(cell_text(profit->table(), 1, column),
              figure_text(FigureForm::Money, tool.test->rows[1].profit, settings));
}

// Ctrl++ and Ctrl+- in 10 % steps, Ctrl+0 back to the design: every place,
// size and both fonts scaled, the client area too.
TEST(Win32Classroom, ZoomScalesEveryPlaceSizeAndFont) {
    Window window;
    SetFocus(window["Resetbtn"]);
    const auto expect_zoom = [&](int percent) {
        EXPECT_EQ(window.form.presenter().zoom(), percent);
        RECT client{};
        GetClientRect(window.form.window(), &client);
        EXPECT_EQ(client.right, zoomed(window_design.width, percent)) << percent;
        EXPECT_EQ(client.bottom, zoomed(window_design.height, percent)) << percent;
        for (const Control& c : controls) {
            if (c.kind == ControlKind::Frame)
                continue;
            RECT r{};
            GetWindowRect(window[c.name], &r);
            MapWindowPoints(HWND_DESKTOP, window.form.window(), reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, zoomed(c.left, percent)) << c.name << " at " << percent;
            EXPECT_EQ(r.top, zoomed(c.top, percent)) << c.name << " at " << percent;
            if (c.kind == ControlKind::Box || c.kind == ControlKind::Button) {
                EXPECT_EQ(r.right - r.left, zoomed(c.width, percent))
                    << c.name << " at " << percent;
                EXPECT_EQ(r.bottom - r.top, zoomed(c.height, percent))
                    << c.name << " at " << percent;
            }
        }
        LOGFONTW large{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window["Label17"], WM_GETFONT, 0, 0)),
                   sizeof large, &large);
        EXPECT_EQ(large.lfHeight, -zoomed(large_text_height, percent));
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        LOGFONTW small{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window["Label1"], WM_GETFONT, 0, 0)),
                   sizeof small, &small);
        const int designed = metrics.lfMessageFont.lfHeight;
        EXPECT_EQ(small.lfHeight,
                  designed < 0 ? -zoomed(-designed, percent) : zoomed(designed, percent));
    };
    expect_zoom(100);
    window.ctrl(VK_OEM_PLUS);
    expect_zoom(110);
    window.ctrl(VK_ADD);
    expect_zoom(120);
    window.ctrl('0');
    expect_zoom(100);
    for (int i = 0; i < 3; ++i)
        window.ctrl(VK_OEM_MINUS);
    expect_zoom(70);
    // The frames drawn at the zoom: Shape1's outline and inside.
    pump(window.form, 100);
    const Picture picture = capture_client(window.form.window());
    EXPECT_EQ(picture.at(zoomed(296, 70), zoomed(277, 70) + 10), 0x000000u);
    EXPECT_EQ(picture.at(zoomed(296, 70) + 2, zoomed(277, 70) + 10), 0xffffffu);
    window.ctrl(VK_NUMPAD0);
    expect_zoom(100);
}

} // namespace
} // namespace unitfund::win32
