// The error dialog of the Windows window, as it comes up over the window on
// a bad text and on a fault, answered each way: the task dialog, and the
// prompt window that stands in where the system has none.
#include "ui/win32/error_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "texts/locale_settings.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

const std::string dialog_tail =
    "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";

std::string kind_name(DialogKind kind) {
    return kind == DialogKind::TaskDialog ? "TaskDialog" : "Prompt";
}

class ErrorDialog : public ::testing::TestWithParam<DialogKind> {
protected:
    void SetUp() override {
        if (GetParam() == DialogKind::TaskDialog) {
            ASSERT_TRUE(task_dialog_available()) << "the manifest asks for common controls 6";
        }
        form.quit_when_closed = false;
        form.dialog_kind = GetParam();
        form.show(SW_SHOWNORMAL);
        pump(form, 50);
    }
    void type(const char* box, const char* text) {
        SetWindowTextW(form.control(box), widen(text).c_str());
    }
    void click(const char* button) {
        SendMessageW(form.control(button), BM_CLICK, 0, 0);
        pump(form);
    }
    std::string text(const char* name) const { return text_of(form.control(name)); }

    FormWindow form{GetModuleHandleW(nullptr), "unitfund", read_locale_settings};
};

// What the user sees: the program's title, the presenter's text, the two
// buttons in order, the first one the default.
void expect_dialog(const SeenDialog& seen, const std::string& message) {
    EXPECT_EQ(seen.title, "unitfund");
    ASSERT_FALSE(seen.texts.empty());
    // The task dialog shows its text with plain line breaks.
    std::string shown;
    for (const std::string& text : seen.texts)
        shown += text;
    std::string expected = message + dialog_tail;
    const auto normal = [](std::string text) {
        std::string out;
        for (const char c : text)
            if (c != '\r')
                out += c;
        return out;
    };
    EXPECT_EQ(normal(shown), normal(expected));
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&OK", "Abort"}));
    EXPECT_EQ(seen.default_button, "&OK") << "OK is the default";
    EXPECT_EQ(seen.focus, "&OK") << "and has the focus";
}

TEST_P(ErrorDialog, OnABadTextSaysSoAndOkGoesOn) {
    type("Edit1", "abc");
    DialogWatcher watcher([](HWND dialog) { click_button(dialog, "&OK"); });
    click("Resetbtn");
    ASSERT_EQ(watcher.seen.size(), 1u);
    expect_dialog(watcher.seen[0], "\"\u2068abc\u2069\" is an invalid float.");
    EXPECT_FALSE(IsWindowEnabled(form.control("premiumbtn"))) << "nothing changed";
    // Mended, Reset works.
    type("Edit1", "1000");
    click("Resetbtn");
    EXPECT_TRUE(IsWindowEnabled(form.control("premiumbtn")));
}

// Escape, Alt+F4 (WM_CLOSE from the system menu) and the close box answer OK.
TEST_P(ErrorDialog, EscapeAndCloseAnswerOk) {
    type("Edit11", "x");
    const std::vector<std::pair<std::string, std::function<void(HWND)>>> answers = {
        {"Alt+F4", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"close", [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); }},
        {"Escape",
         [](HWND dialog) {
             HWND focus = GetFocus();
             PostMessageW(focus != nullptr ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
             PostMessageW(focus != nullptr ? focus : dialog, WM_KEYUP, VK_ESCAPE, 0xC0000001);
         }},
    };
    for (const auto& [name, answer] : answers) {
        DialogWatcher watcher(answer);
        click("Resetbtn");
        ASSERT_EQ(watcher.seen.size(), 1u) << name;
        expect_dialog(watcher.seen[0], "\"\u2068x\u2069\" is an invalid float.");
        EXPECT_TRUE(IsWindow(form.window())) << name << ": the program goes on";
    }
}

// A fault in a step: the presenter's sentence, and the policy as it was.
TEST_P(ErrorDialog, OnAFaultInAStepSaysWhichAndOkLeavesThePolicyAsItWas) {
    type("Edit9", "-1"); // ln(1 + -1) in year 2's Pay expenses
    click("Resetbtn");
    DialogWatcher watcher([](HWND dialog) { click_button(dialog, "&OK"); });
    for (int step = 0; step < 13 && watcher.seen.empty(); ++step) {
        SendMessageW(GetFocus(), BM_CLICK, 0, 0);
        pump(form);
    }
    ASSERT_EQ(watcher.seen.size(), 1u);
    expect_dialog(watcher.seen[0], "Floating point division by zero.");
    EXPECT_EQ(text("Label27"), "2");
    EXPECT_EQ(text_of(GetFocus()), "Pay expenses") << "the failed step's button keeps the focus";
}

// Abort ends the program at once with exit code 0.
TEST_P(ErrorDialog, AbortEndsTheProgram) {
    EXPECT_EXIT(
        {
            type("Edit1", "abc");
            DialogWatcher watcher([](HWND dialog) { click_button(dialog, "Abort"); });
            click("Resetbtn");
            std::exit(3); // not reached
        },
        ::testing::ExitedWithCode(0), "");
}

// Pasted texts of a hundred lines and more, in words or one run of digits
// (wine's edit boxes take a minute over 100,000 characters): the message
// scrolls in a box, and the whole dialog, its buttons too, stays inside the
// work area.
TEST_P(ErrorDialog, ALongMessageScrollsInsideTheWorkArea) {
    std::string words;
    while (words.size() < 8000)
        words += "7777 ";
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    for (const std::string& pasted : {words, std::string(20000, '7')}) {
        SCOPED_TRACE(pasted.substr(0, 10));
        type("Edit1", (pasted + "x").c_str());
        std::vector<RECT> buttons;
        RECT frame{};
        DialogWatcher watcher([&](HWND dialog) {
            GetWindowRect(dialog, &frame);
            for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if (class_of(child) == "Button") {
                    RECT r{};
                    GetWindowRect(child, &r);
                    buttons.push_back(r);
                }
            }
            click_button(dialog, "&OK");
        });
        click("Resetbtn");
        ASSERT_EQ(watcher.seen.size(), 1u);
        expect_dialog(watcher.seen[0], "\"\u2068" + pasted + "x\u2069\" is an invalid float.");
        ASSERT_EQ(buttons.size(), 2u);
        for (const RECT& r : buttons) {
            EXPECT_GE(r.top, area.top);
            EXPECT_LE(r.bottom, area.bottom) << "a button below the work area";
            EXPECT_GE(r.left, area.left);
            EXPECT_LE(r.right, area.right);
        }
        EXPECT_GE(frame.top, area.top);
        EXPECT_LE(frame.bottom, area.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ErrorDialog,
                         ::testing::Values(DialogKind::TaskDialog, DialogKind::Prompt),
                         [](const auto& param_info) { return kind_name(param_info.param); });

} // namespace
} // namespace unitfund::win32
