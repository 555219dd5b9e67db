// Where the second windows and the dialogs open on the test's screen: inside
// the work area of the main window's monitor, and never over a step button.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ui/win32/basis_window.h"
#include "ui/win32/error_dialog.h"
#include "ui/win32/profit_window.h"
#include "ui/win32/years_window.h"
#include "window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

std::string shown(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The main window, its step buttons on the screen and its monitor's work
// area, with a check of any other window against them.
struct Screen {
    explicit Screen(Window& window) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window.form.window(), MONITOR_DEFAULTTONEAREST),
                        &monitor);
        area = monitor.rcWork;
        for (const Control& c : controls)
            if (c.kind == ControlKind::Button) {
                RECT r{};
                GetWindowRect(window[c.name], &r);
                buttons.push_back(r);
            }
    }
    void expect_clear(HWND second, const std::string& what) const {
        RECT frame{};
        ASSERT_TRUE(GetWindowRect(second, &frame)) << what;
        EXPECT_TRUE(inside(frame, area)) << what << " at " << shown(frame) << " in " << shown(area);
        for (const RECT& button : buttons) {
            RECT both{};
            EXPECT_FALSE(IntersectRect(&both, &frame, &button))
                << what << " at " << shown(frame) << " covers a button at " << shown(button);
            // Nor does it reach into their column: lengthened, it still
            // leaves them clear.
            EXPECT_TRUE(frame.left >= button.right || frame.right <= button.left)
                << what << " at " << shown(frame) << " spans the column of a button at "
                << shown(button);
        }
    }
    RECT area{};
    std::vector<RECT> buttons;
};

// The main window opens at its designed place, which leaves too little
// room beside it on the test's screen: each window goes over its diagram.
TEST(Win32SecondWindows, OpenInsideTheWorkAreaClearOfTheStepButtons) {
    Window window;
    const Screen screen(window);
    ASSERT_EQ(screen.buttons.size(), 9u);
    ASSERT_TRUE(inside(
        [&] {
            RECT main{};
            GetWindowRect(window.form.window(), &main);
            return main;
        }(),
        screen.area));
    window.click("Resetbtn");

    window.ctrl('Y');
    ASSERT_NE(window.form.years(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window.form.years()->window()));
    screen.expect_clear(window.form.years()->window(), "Years so far");
    window.ctrl('B');
    ASSERT_NE(window.form.basis(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window.form.basis()->window()));
    screen.expect_clear(window.form.basis()->window(), "Basis");
    window.ctrl('P');
    ASSERT_NE(window.form.profit(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window.form.profit()->window()));
    screen.expect_clear(window.form.profit()->window(), "Profit test");

    // The error dialog of either kind, and the message of an exercise, while
    // they are up.
    SetForegroundWindow(window.form.window());
    const auto clear_then_ok = [&screen](const std::string& what) {
        return [&screen, what](HWND dialog) {
            screen.expect_clear(dialog, what);
            click_button(dialog, "&OK");
        };
    };
    window.type("Edit1", "1O00");
    for (const DialogKind kind : {DialogKind::TaskDialog, DialogKind::Prompt}) {
        window.form.dialog_kind = kind;
        const std::string what = kind == DialogKind::TaskDialog ? "task dialog" : "prompt";
        DialogWatcher watcher(clear_then_ok(what));
        window.click("Resetbtn");
        EXPECT_EQ(watcher.seen.size(), 1u) << what;
    }
    window.type("Edit1", "1000");

    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::string path = narrow(folder) + "second-windows-exercise.unitfund";
    std::ofstream(path, std::ios::binary) << "[exercise]\ntitle = \"Buying units\"\n"
                                             "instructions = \"Work out the bid value.\"\n";
    {
        DialogWatcher watcher([&screen](HWND dialog) {
            screen.expect_clear(dialog, "the exercise's message");
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        window.form.open_policy(path);
        pump(window.form);
        EXPECT_EQ(watcher.seen.size(), 1u);
        ASSERT_FALSE(watcher.seen.empty());
        EXPECT_EQ(watcher.seen[0].title, "Buying units");
    }
    std::remove(path.c_str());
}

} // namespace
} // namespace unitfund::win32
