// The Windows window, driven by window messages in its own process: a
// policy walked by its buttons, each text read back from its control and
// compared with what the presenter gave and what the table tool prints.
#include "ui/win32/form_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "form/layout.h"
#include "form/presenter.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "support/print_settings.h"
#include "support/uk_settings.h"
#include "texts/locale_settings.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;
using unitfund::testing_support::uk_settings;

// What the presenter tells a view, kept for comparing with the window: the
// same presenter on the same clicks, without a window.
class ShadowView : public FormView {
public:
    std::map<std::string, std::string, std::less<>> boxes, texts, tooltips;
    std::set<std::string, std::less<>> enabled;
    std::string focus;

    ShadowView() {
        for (const Control& control : controls)
            if (control.kind == ControlKind::Value)
                texts[std::string(control.name)] = control.text;
    }
    std::string box_text(std::string_view box) const override { return boxes.find(box)->second; }
    void set_box_text(std::string_view box, const std::string& text) override {
        boxes[std::string(box)] = text;
    }
    void set_text(std::string_view label, const std::string& text) override {
        texts[std::string(label)] = text;
    }
    void set_tooltip(std::string_view control, const std::string& text) override {
        tooltips[std::string(control)] = text;
    }
    void set_enabled(std::string_view button, bool on) override {
        if (on)
            enabled.emplace(button);
        else if (auto it = enabled.find(button); it != enabled.end())
            enabled.erase(it);
    }
    void set_focus(std::string_view control) override { focus = control; }
    void set_action_enabled(FormAction, bool) override {}
    void set_marked(std::string_view, bool) override {}
    void select_box(std::string_view box) override { focus = box; }
    void set_zoom(int) override {}
    void show_years(const TextTable&) override {}
    void update_years(const TextTable&) override {}
    DialogChoice ask(const ErrorDialogContent&) override { return DialogChoice::Ok; }
    void end_program() override {}
    std::optional<std::string> ask_save_path(std::string_view, std::span<const SaveType>) override {
        return std::nullopt;
    }
    void copy_to_clipboard(const std::string&) override {}
    std::optional<std::string> ask_open_path(std::span<const SaveType>) override {
        return std::nullopt;
    }
    void show_basis(const BasisContent&) override {}
    void update_basis(const BasisContent&) override {}
    void set_basis_note(const std::string&) override {}
    void show_profit(const ProfitContent&) override {}
    void update_profit(const ProfitContent&) override {}
};

// Wine's en-GB, which these tests run under (LC_ALL): the United Kingdom's
// settings but for the negative pattern, 0 "(£1)" where Windows has 1 "-£1";
// the walks here show no negative amount.
NumberSettings wine_en_gb() {
    NumberSettings settings = uk_settings();
    settings.negative_currency_pattern = 0;
    return settings;
}

struct Shadow {
    ShadowView view;
    FormPresenter presenter{view, wine_en_gb(), "unitfund"};
    Shadow() { presenter.start(); }
};

// Window (window_test_support.h) is the program's window, with the user's
// settings: en-GB, as CTest starts these tests under that locale.
void expect_same_as_presenter(const Window& window, const Shadow& shadow, const std::string& when) {
    for (const auto& [name, text] : shadow.view.texts)
        EXPECT_EQ(window.text(name), text) << name << " " << when;
    for (const auto& [name, tooltip] : shadow.view.tooltips)
        EXPECT_EQ(tooltip_of(window.form, window[name]), tooltip) << name << "'s tooltip " << when;
    EXPECT_EQ(window.enabled_buttons(), shadow.view.enabled) << when;
    EXPECT_EQ(window.focus(), shadow.view.focus.empty() ? "(none)" : shadow.view.focus) << when;
}

std::vector<std::vector<std::string>> tab_separated_cells(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells(1);
        for (const char c : line)
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        lines.push_back(cells);
    }
    return lines;
}

TEST(Win32Window, ReadsTheUsersLocale) {
    ASSERT_EQ(read_locale_settings(), wine_en_gb())
        << "these tests expect wine's user locale to be en-GB (LC_ALL=en_GB.UTF-8)";
}

// Five years by button messages: after every click every value text and
// tooltip is what the presenter wrote, the buttons enabled are its, and the
// focus is on the button it named; each year's funds, premiums and year are
// the table tool's cells for that year.
TEST(Win32Window, WalksFiveYearsByItsButtonsShowingWhatThePresenterGives) {
    Window window;
    Shadow shadow;
    expect_same_as_presenter(window, shadow, "at start");
    for (const Control& control : controls)
        if (control.kind == ControlKind::Box) {
            EXPECT_EQ(window.text(control.name), shadow.view.boxes[std::string(control.name)]);
        }

    AssumptionTexts defaults;
    for (const AssumptionInfo& info : assumption_infos)
        defaults[static_cast<std::size_t>(info.box)] = window.text(info.edit_name);
    const auto table = tab_separated_cells(
        tab_separated_text(walk_policy(defaults, wine_en_gb()).rows, wine_en_gb()));
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(table[0].begin(), table[0].end(), name) -
                                        table[0].begin());
    };

    std::string button = "Resetbtn";
    std::vector<std::string> year_end;
    for (int click = 0; click < 1 + 5 * 8; ++click) {
        window.click(button);
        shadow.presenter.click(button);
        expect_same_as_presenter(window, shadow,
                                 "after " + button + " (click " + std::to_string(click) + ")");
        if (button == "Button4") {
            const auto& row = table.at(year_end.size() + 1);
            EXPECT_EQ(window.text("unitlabel"), row[column("unit_fund")]);
            EXPECT_EQ(window.text("sterlinglabel"), row[column("sterling_fund")]);
            EXPECT_EQ(window.text("Label25"), row[column("premiums_paid")]);
            EXPECT_EQ(window.text("Label27"), row[column("year")]);
            year_end.push_back(window.text("unitlabel") + " " + window.text("sterlinglabel") + " " +
                               window.text("Label25") + " " + window.text("Label27"));
        }
        button = window.focus();
    }
    EXPECT_EQ(year_end, (std::vector<std::string>{"£503 £343 £1,000 1", "£1,529 £360 £2,000 2",
                                                  "£2,616 £399 £3,000 3", "£3,768 £459 £4,000 4",
                                                  "£4,987 £544 £5,000 5"}));
    EXPECT_EQ(window.focus(), "Resetbtn");
    EXPECT_EQ(window.enabled_buttons(), (std::set<std::string, std::less<>>{"Resetbtn"}));
}

// Every control is a child window of its kind at its designed place; boxes
// and buttons at their designed size, each label the size of its text on
// one line in its font.
TEST(Win32Window, HasEveryControlOfTheLayoutAtItsPlaceInItsFont) {
    Window window;
    EXPECT_EQ(text_of(window.form.window()), "Unit Fund Evolution");
    RECT client{};
    GetClientRect(window.form.window(), &client);
    EXPECT_EQ(client.right, window_design.width);
    EXPECT_EQ(client.bottom, window_design.height);
    // At its designed place, where the work area has room for it.
    RECT area{}, frame{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(window.form.window(), &frame);
    if (area.left + window_design.left + (frame.right - frame.left) <= area.right &&
        area.top + window_design.top + (frame.bottom - frame.top) <= area.bottom) {
        EXPECT_EQ(frame.left, window_design.left);
        EXPECT_EQ(frame.top, window_design.top);
    }

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    for (const Control& c : controls) {
        HWND control = window[c.name];
        if (c.kind == ControlKind::Frame) {
            EXPECT_EQ(control, nullptr) << c.name << ": painted by the window";
            continue;
        }
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(GetParent(control), window.form.window()) << c.name;
        const char* kind = c.kind == ControlKind::Box      ? "Edit"
                           : c.kind == ControlKind::Button ? "Button"
                                                           : "Static";
        EXPECT_EQ(class_of(control), kind) << c.name;
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(HWND_DESKTOP, window.form.window(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.left) << c.name;
        EXPECT_EQ(r.top, c.top) << c.name;

        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        if (c.style == TextStyle::Large) {
            EXPECT_STREQ(font.lfFaceName, L"Arial") << c.name;
            EXPECT_EQ(font.lfHeight, -32) << c.name;
        } else {
            EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName) << c.name;
            EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight) << c.name;
        }
        if (c.kind == ControlKind::Box || c.kind == ControlKind::Button) {
            EXPECT_EQ(r.right - r.left, c.width) << c.name;
            EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
            if (c.kind == ControlKind::Button) {
                EXPECT_EQ(window.text(c.name), c.text);
            }
            continue;
        }
        EXPECT_EQ(window.text(c.name), c.text) << c.name;
        SIZE size{1, 1};
        const std::wstring text = widen(c.text);
        if (!text.empty()) {
            HDC dc = GetDC(control);
            const HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(control, dc);
        }
        // Its text's advance, and room for its last character's ink.
        EXPECT_GE(r.right - r.left, size.cx) << c.name;
        EXPECT_LE(r.right - r.left, size.cx + 3) << c.name;
        EXPECT_EQ(r.bottom - r.top, size.cy) << c.name;
    }
}

// Tab visits the boxes and the enabled buttons in the designed order.
TEST(Win32Window, TabVisitsTheControlsInTheDesignedOrder) {
    Window window;
    const auto expected_order = [&] {
        std::vector<std::string> names;
        for (const std::string_view name : tab_order)
            if (IsWindowEnabled(window[name]))
                names.emplace_back(name);
        return names;
    };
    const auto visited = [&] {
        std::vector<std::string> names;
        HWND at = window["Edit1"];
        do {
            names.push_back(window.name_of(at));
            at = GetNextDlgTabItem(window.form.window(), at, FALSE);
        } while (at != window["Edit1"] && names.size() < 40);
        return names;
    };
    EXPECT_EQ(visited(), expected_order()) << "at start";
    window.click("Resetbtn");
    window.click("premiumbtn");
    EXPECT_EQ(visited(), expected_order()) << "with Allocate units enabled";

    // The real key: Tab from the first box to the second, through the loop.
    SetFocus(window["Edit1"]);
    PostMessageW(window["Edit1"], WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(window["Edit1"], WM_KEYUP, VK_TAB, 0xC0000001);
    pump(window.form);
    EXPECT_EQ(window.focus(), "Edit2");
}

// The mouse resting on a figure or a box shows its tooltip: the window's
// loop hands the tooltips the mouse's moves.
TEST(Win32Window, TheMouseRestingOnAControlShowsItsTooltip) {
    Window window;
    window.click("Resetbtn");
    window.type("Edit1", "2000"); // changed since Reset: its tooltip says so
    const auto rest_on = [&](std::string_view name) {
        RECT r{};
        GetClientRect(window[name], &r);
        POINT middle{r.right / 2, r.bottom / 2};
        POINT on_screen = middle;
        ClientToScreen(window[name], &on_screen);
        SetCursorPos(on_screen.x, on_screen.y);
        PostMessageW(window[name], WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
        pump(window.form, 1500);
        if (!IsWindowVisible(window.form.tooltip()))
            return std::string("(none shown)");
        std::wstring text(8192, L'\0');
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.lpszText = text.data();
        SendMessageW(window.form.tooltip(), TTM_GETCURRENTTOOLW, 0,
                     reinterpret_cast<LPARAM>(&info));
        return narrow(text.c_str());
    };
    for (const char* name : {"unitlabel", "Edit1"}) {
        const std::string expected = tooltip_of(window.form, window[name]);
        ASSERT_NE(expected, "") << name;
        EXPECT_EQ(rest_on(name), expected) << name;
    }
    SetCursorPos(0, 0);
}

// The tooltip window is made by the mouse's first move over the window, and
// holds then every explanation the presenter gave before it.
TEST(Win32Window, MakesItsTooltipsWhenTheMouseFirstMovesOverIt) {
    SetCursorPos(0, 0); // away from where the window opens
    Window window;
    const auto tooltip_windows = [&] {
        std::vector<HWND> found;
        for (HWND at = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); at != nullptr;
             at = FindWindowExW(nullptr, at, TOOLTIPS_CLASSW, nullptr))
            if (GetWindow(at, GW_OWNER) == window.form.window())
                found.push_back(at);
        return found;
    };
    EXPECT_TRUE(tooltip_windows().empty()) << "none before the mouse moves";
    PostMessageW(window["premiumlabel"], WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    pump(window.form);
    const std::vector<HWND> made = tooltip_windows();
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(made[0], window.form.tooltip());
    EXPECT_NE(tooltip_of(window.form, window["premiumlabel"]), "");
}

// Enter and Space click the focused button, and the focus moves on to the
// next step's button each time.
TEST(Win32Window, EnterAndSpaceClickTheFocusedButton) {
    Window window;
    const auto key = [&](WPARAM vk) {
        HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, vk, 0);
        PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
        pump(window.form);
    };
    SetFocus(window["Resetbtn"]);
    key(VK_RETURN);
    EXPECT_EQ(window.focus(), "premiumbtn");
    EXPECT_EQ(window.text("Label27"), "0");
    key(VK_SPACE);
    EXPECT_EQ(window.text("premiumlabel"), "£1000");
    EXPECT_EQ(window.focus(), "Button1");
    key(VK_RETURN);
    EXPECT_EQ(window.text("alloclabel"), "£500");
    EXPECT_EQ(window.focus(), "Button2");
    // In a box Enter does nothing.
    SetFocus(window["Edit1"]);
    key(VK_RETURN);
    EXPECT_EQ(window.focus(), "Edit1");
    EXPECT_EQ(window.text("bidlabel"), "");
}

} // namespace
} // namespace unitfund::win32
