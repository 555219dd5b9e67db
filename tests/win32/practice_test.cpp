// Practice in the Windows window, by keyboard alone, and figures to the
// penny kept in the registry between runs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/layout.h"
#include "form/view.h"
#include "texts/locale_settings.h"
#include "ui/win32/form_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

// The HKEY_CURRENT_USER key that holds the stored choice. forget_settings deletes its whole tree,
// so a test starts as if nothing had ever been stored.
constexpr wchar_t settings_key[] = L"Software\\unitfund";

void forget_settings() {
    RegDeleteTreeW(HKEY_CURRENT_USER, settings_key);
}

// Returns nullopt when the key or the value is missing or is not a DWORD. That lets a test tell a
// choice that was never stored from a stored 0.
std::optional<DWORD> stored_penny() {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, settings_key, L"FiguresToThePenny", RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

struct Window {
    FormWindow form{GetModuleHandleW(nullptr), "unitfund", read_locale_settings};
    // Each Window shows the form and pumps its messages before any key is pressed. The tests rely
    // on focus already being placed, such as on Resetbtn.
    Window() {
        form.quit_when_closed = false;
        form.show(SW_SHOWNORMAL);
        pump(form, 50);
    }
    // The key as the keyboard gives it to the focused control, with those
    // modifiers held.
    void press(WPARAM key, std::initializer_list<int> modifiers = {}) {
        // The thread's keyboard state is copied, and each modifier's high bit is set so it reads
        // as held down. The original state is put back at the end, so no modifier carries over
        // into the next press.
        BYTE state[256];
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        for (const int modifier : modifiers)
            held[modifier] = 0x80;
        SetKeyboardState(held);
        // Focus is read once, so the key-up goes to the same control as the key-down even if the
        // key-down moved focus. An lParam of 1 is a repeat count of one. 0xC0000001 also sets the
        // previous-state and transition bits that a key-up carries.
        HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        pump(form);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
        pump(form);
        SetKeyboardState(state);
    }
    // Typed into the focused control, character by character.
    void type(const std::string& text) {
        HWND focus = GetFocus();
        // One WM_CHAR is posted per UTF-16 unit. A character outside the BMP therefore arrives as
        // two messages.
        for (const wchar_t c : widen(text))
            PostMessageW(focus, WM_CHAR, c, 1);
        pump(form);
    }
    std::string text(std::string_view name) const { return text_of(form.control(name)); }
    // A fresh context menu is built for each query and destroyed after its check mark is read by
    // command id.
    bool checked(FormAction action) const {
        HMENU menu = form.context_menu();
        const UINT state = GetMenuState(menu, FormWindow::command_of(action), MF_BYCOMMAND);
        DestroyMenu(menu);
        return (state & MF_CHECKED) != 0;
    }
};

std::string selected_text(HWND box) {
    DWORD start = 0, end = 0;
    // EM_GETSEL gives offsets in UTF-16 units. The slice is therefore taken on the widened text
    // and narrowed afterwards, so "£" counts as one character.
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return narrow(widen(text_of(box)).substr(start, end - start));
}

TEST(Win32Practice, AYearByKeyboard) {
    forget_settings();
    Window window;
    // With the settings forgotten, turning practice on is expected to turn figures to the penny on
    // as well.
    window.press('P', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(window.checked(FormAction::Practice));
    EXPECT_TRUE(window.checked(FormAction::PennyFigures));
    HWND show_me = window.form.control(show_me_button_name);
    ASSERT_NE(show_me, nullptr);
    EXPECT_TRUE(IsWindowVisible(show_me));
    ASSERT_EQ(GetFocus(), window.form.control("Resetbtn"));
    window.press(VK_SPACE);

    // Each step's figures typed in turn; Enter in each box checks it.
    const std::vector<std::pair<std::string_view, std::vector<std::string>>> year = {
        {"premiumbtn", {"1000", "1000"}},  {"Button1", {"500", "500"}},
        {"Button2", {"500", "475", "25"}}, {"Button5", {"475", "525"}},
        {"Button7", {"150", "375"}},       {"Button3", {"508.25", "382.50"}},
        {"Button6", {"5.08", "503.17"}},   {"Button4", {"44.97", "£342.61"}},
    };
    // Finishing one step's boxes must move focus to the next step's button. SCOPED_TRACE names
    // that button in any failure.
    for (const auto& [button, answers] : year) {
        SCOPED_TRACE(std::string(button));
        ASSERT_EQ(GetFocus(), window.form.control(button));
        window.press(VK_SPACE);
        for (const std::string& answer : answers) {
            HWND box = GetFocus();
            ASSERT_EQ(class_of(box), "Edit") << "the focus is in an answer box";
            window.type(answer);
            window.press(VK_RETURN);
            // Only Button2's first entry, "500", is wrong. Its retry "475" is then typed into the
            // same box before "25" goes into the next one.
            if (button == "Button2" && answer == "500") {
                // The wrong answer stays, selected for retyping, its mistake
                // named beneath it with a cross.
                EXPECT_EQ(GetFocus(), box);
                EXPECT_EQ(selected_text(box), "500");
                const std::string mark = text_of(window.form.answer_mark("bidlabel"));
                EXPECT_EQ(mark.rfind("\u2718 You used the offer price", 0), 0u) << mark;
            }
        }
    }
    HWND sterling = window.form.control("sterlinglabel");
    EXPECT_TRUE(IsWindowVisible(sterling));
    EXPECT_FALSE(IsWindowVisible(window.form.answer_box("sterlinglabel")));
    EXPECT_EQ(text_of(sterling), "£342.61");
    EXPECT_EQ(text_of(window.form.answer_mark("sterlinglabel")), "\u2714 Right");

    // The next year's premium: Tab walks its boxes in order, then Show me,
    // and Enter there shows both figures.
    ASSERT_EQ(GetFocus(), window.form.control("premiumbtn"));
    window.press(VK_SPACE);
    HWND first = GetFocus();
    ASSERT_EQ(class_of(first), "Edit");
    window.press(VK_TAB);
    EXPECT_NE(GetFocus(), first);
    EXPECT_EQ(class_of(GetFocus()), "Edit");
    window.press(VK_TAB);
    ASSERT_EQ(GetFocus(), show_me);
    window.press(VK_RETURN);
    EXPECT_EQ(window.text("premiumlabel"), "£1,000.00");
    EXPECT_EQ(text_of(window.form.answer_mark("premiumlabel")).rfind("\u2022 ", 0), 0u);
    EXPECT_EQ(GetFocus(), window.form.control("Button1"));

    window.press('Y', {VK_CONTROL});
    ASSERT_NE(window.form.years(), nullptr);
    // The counts come from the table and the Show me step. Button2's "500" does not count as a
    // figure, which leaves 16 figures typed: 15 right first time plus "475" right after a retry.
    // The 2 shown figures are the next premium's, giving 15 + 1 + 2 = 18.
    EXPECT_EQ(text_of(window.form.years()->score()),
              "Right first time 15, right after a retry 1, shown 2, of 18 figures");

    // Practice off: the design's texts again, the stored choice untouched.
    SetFocus(window.form.control("Resetbtn"));
    window.press('P', {VK_CONTROL, VK_SHIFT});
    EXPECT_FALSE(window.checked(FormAction::Practice));
    EXPECT_FALSE(IsWindowVisible(show_me));
    // With practice off, the label goes back to whole pounds. Penny figures came on only through
    // practice, so no stored value of 1 was written.
    EXPECT_EQ(text_of(sterling), "£343");
    EXPECT_NE(stored_penny(), std::optional<DWORD>(1));
}

TEST(Win32Practice, FiguresToThePennyAreKeptInTheRegistryBetweenRuns) {
    forget_settings();
    {
        Window window;
        EXPECT_FALSE(window.checked(FormAction::PennyFigures));
        // Ctrl+Shift+F turns penny figures on by themselves, which writes 1 under the key by the
        // time the window's scope ends.
        window.press('F', {VK_CONTROL, VK_SHIFT});
        EXPECT_TRUE(window.checked(FormAction::PennyFigures));
        EXPECT_EQ(window.text("unitlabel"), "£0.00");
    }
    EXPECT_EQ(stored_penny(), std::optional<DWORD>(1));
    {
        Window again;
        EXPECT_TRUE(again.checked(FormAction::PennyFigures));
        EXPECT_EQ(again.text("unitlabel"), "£0.00");
        // Turning the figures off again in a second window is expected to store 0. forget_settings
        // then leaves the registry as the test found it.
        again.press('F', {VK_CONTROL, VK_SHIFT});
    }
    EXPECT_EQ(stored_penny(), std::optional<DWORD>(0));
    forget_settings();
}

} // namespace
} // namespace unitfund::win32
