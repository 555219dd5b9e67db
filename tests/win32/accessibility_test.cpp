// The Windows window for a student on a screen reader or the keyboard alone:
// names and descriptions as an automation client reads them, one
// announcement a step, the figures' explanations from the keyboard, the
// focus mark, and a high-contrast theme's colours.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "form/layout.h"
#include "texts/locale_settings.h"
#include "ui/win32/capture.h"
#include "ui/win32/form_window.h"
#include "ui/win32/profit_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

// The shared window, and a key with or without Shift.
struct Window : testing_support::Window {
    void key(WPARAM vk, bool shift = false) {
        std::array<BYTE, 256> keys{};
        GetKeyboardState(keys.data());
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys.data());
        HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, vk, 0);
        PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
        pump(form);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys.data());
    }
};

// What an automation client reads of a window: its object's name and
// description, as AccessibleObjectFromWindow gives it.
struct Read {
    std::string name, description;
};
Read read_accessible(HWND window) {
    IAccessible* object = nullptr;
    Read read;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        read.name = "(no object)";
        return read;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text != nullptr)
        read.name = narrow(text);
    SysFreeString(text);
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK && text != nullptr)
        read.description = narrow(text);
    SysFreeString(text);
    object->Release();
    return read;
}

struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

// Each box by its caption, each button by its text, each figure by its
// meaning and value, with its explanation as its description.
TEST(Win32Accessibility, AnAutomationClientReadsEachControlsNameAndExplanation) {
    Com com;
    Window window;
    for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2", "Button5", "Button7",
                               "Button3", "Button6", "Button4"})
        window.click(button);
    const struct {
        const char* control;
        const char* name;
    } rows[] = {
        {"Edit1", "Premiums"},
        {"Edit2", "Allocation  (Yr 1)"},
        {"Edit12", "Yr 2"},
        {"Edit13", "age"},
        {"Resetbtn", "Reset"},
        {"Label1", "Premiums"},
        {"Label12", "Unit Fund"},
        {"unitlabel", "Unit fund, £503"},
        {"sterlinglabel", "Sterling fund, £343"},
        {"Label27", "Year, 1"},
    };
    for (const auto& row : rows) {
        const Read read = read_accessible(window[row.control]);
        EXPECT_EQ(read.name, row.name) << row.control;
        EXPECT_EQ(read.description, tooltip_of(window.form, window[row.control])) << row.control;
    }
    EXPECT_NE(read_accessible(window["unitlabel"]).description, "");
}

std::vector<HWND>& named_windows() {
    static std::vector<HWND> seen;
    return seen;
}
void CALLBACK on_name_change(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                             DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        named_windows().push_back(window);
}

// How many times the window announced something while `act` ran, as a
// client watching the names' changes sees it.
int announcements_during(Window& window, const std::function<void()>& act) {
    named_windows().clear();
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, on_name_change,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr)
        return -1;
    act();
    pump(window.form, 100);
    UnhookWinEvent(hook);
    return static_cast<int>(
        std::count(named_windows().begin(), named_windows().end(), window.form.announcement()));
}

// After a step, one announcement of what it changed, read as its name.
TEST(Win32Accessibility, EachStepIsAnnouncedOnce) {
    Com com;
    Window window;
    window.click("Resetbtn");
    window.click("premiumbtn");
    EXPECT_EQ(announcements_during(window, [&] { window.click("Button1"); }), 1);
    EXPECT_EQ(read_accessible(window.form.announcement()).name,
              "Allocation, £500; Non-allocation, £500");
}

// In practice each answer box is named after its figure, its mark and note
// are its description, and each new note is announced once: why a text is
// no number, a right answer, the mistake a wrong one matches.
TEST(Win32Accessibility, PracticesAnswerBoxesAreNamedAndTheirNotesAnnounced) {
    Com com;
    Window window;
    window.press('P', {VK_CONTROL, VK_SHIFT});
    window.click("Resetbtn");
    window.click("premiumbtn");
    HWND premium = window.form.answer_box("premiumlabel");
    ASSERT_NE(premium, nullptr);
    ASSERT_TRUE(IsWindowVisible(premium));
    EXPECT_EQ(read_accessible(premium).name, "Premium, your answer");
    EXPECT_EQ(read_accessible(premium).description, "");
    EXPECT_EQ(read_accessible(window.form.answer_box("Label25")).name,
              "Premiums paid, your answer");

    const auto enter = [&](std::string_view label, const wchar_t* typed) {
        HWND box = window.form.answer_box(label);
        SetFocus(box);
        SetWindowTextW(box, typed);
        return announcements_during(window, [&] { window.press(VK_RETURN); });
    };
    const auto announced = [&] { return read_accessible(window.form.announcement()).name; };

    EXPECT_EQ(enter("premiumlabel", L"a thousand"), 1);
    const std::string no_number = text_of(window.form.answer_mark("premiumlabel"));
    EXPECT_NE(no_number, "");
    EXPECT_EQ(announced(), no_number);
    EXPECT_EQ(read_accessible(premium).description, no_number);

    EXPECT_EQ(enter("premiumlabel", L"1000"), 1);
    EXPECT_EQ(announced(), "Right");
    EXPECT_EQ(read_accessible(window.form.answer_mark("premiumlabel")).name, "\u2714 Right");

    enter("Label25", L"1000");
    window.click("Button1");
    enter("alloclabel", L"500");
    enter("Label24", L"500");
    window.click("Button2");
    EXPECT_EQ(enter("bidlabel", L"500"), 1);
    EXPECT_EQ(announced().rfind("You used the offer price", 0), 0u) << announced();
    EXPECT_EQ(read_accessible(window.form.answer_box("bidlabel")).description,
              "\u2718 " + announced());
}

// F6 and Shift+F6 walk the figures that show an amount, each one's
// explanation beneath it; Escape goes back to the button; F1 shows a box's.
TEST(Win32Accessibility, TheKeyboardReachesEveryExplanation) {
    Window window;
    window.click("Resetbtn");
    window.click("premiumbtn");
    window.click("Button1");
    ASSERT_EQ(window.focus(), "Button2");

    const auto explanation = [&] {
        if (!IsWindowVisible(window.form.explanation()))
            return std::string("(hidden)");
        std::wstring text(8192, L'\0');
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = window.form.window();
        info.uId = 1;
        info.lpszText = text.data();
        SendMessageW(window.form.explanation(), TTM_GETTEXTW, text.size(),
                     reinterpret_cast<LPARAM>(&info));
        return narrow(text.c_str());
    };
    const auto beneath = [&](std::string_view figure) {
        RECT tip{}, shown{};
        GetWindowRect(window.form.explanation(), &tip);
        GetWindowRect(window[figure], &shown);
        return tip.top >= shown.bottom;
    };

    window.key(VK_F6);
    EXPECT_EQ(window.focus(), "premiumlabel");
    EXPECT_EQ(explanation(), tooltip_of(window.form, window["premiumlabel"]));
    EXPECT_TRUE(beneath("premiumlabel"));
    window.key(VK_F6);
    EXPECT_EQ(window.focus(), "alloclabel");
    EXPECT_EQ(explanation(), tooltip_of(window.form, window["alloclabel"]));
    window.key(VK_F6, true);
    EXPECT_EQ(window.focus(), "premiumlabel");
    window.key(VK_F6, true); // round to the last figure with a text
    EXPECT_EQ(window.focus(), "Label27");
    window.key(VK_ESCAPE);
    EXPECT_EQ(window.focus(), "Button2");
    EXPECT_EQ(explanation(), "(hidden)");

    SetFocus(window["Edit3"]);
    SetWindowTextW(window["Edit3"], L"0.1"); // typed: its tooltip says Reset uses it
    pump(window.form);
    window.key(VK_F1);
    EXPECT_EQ(explanation(), tooltip_of(window.form, window["Edit3"]));
    EXPECT_NE(explanation(), "");
    window.key(VK_TAB);
    EXPECT_EQ(explanation(), "(hidden)") << "the focus has left the box";
}

// Ctrl+P, Tab past both tables to the chart, Right twice: year 3's bar is
// current, its tooltip up beneath the chart with the text the mouse's hover
// shows, and an automation client reads the bar's name and that text.
TEST(Win32Accessibility, TheKeyboardWalksTheSignaturesBars) {
    Com com;
    Window window;
    // The screen's pointer away from every window, where the Profit test
    // window cannot open under it: only the test's own mouse move hovers.
    SetCursorPos(0, 0);
    window.click("Resetbtn");
    window.ctrl('P');
    const ProfitWindow* profit = window.form.profit();
    ASSERT_NE(profit, nullptr);
    pump(window.form, 50);
    ASSERT_EQ(GetFocus(), profit->table());
    window.key(VK_TAB);
    EXPECT_EQ(GetFocus(), profit->summary());
    window.key(VK_TAB);
    ASSERT_EQ(GetFocus(), profit->chart());
    window.key(VK_RIGHT);
    window.key(VK_RIGHT);
    ASSERT_EQ(profit->current_bar(), 2u);
    const std::string shown = profit->shown_tip();
    EXPECT_EQ(shown.rfind("Year 3, ", 0), 0u) << shown;
    std::wstring held(8192, L'\0');
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = profit->chart();
    info.uId = 1;
    info.lpszText = held.data();
    SendMessageW(profit->bar_tooltip(), TTM_GETTEXTW, held.size(), reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(narrow(held.c_str()), shown);
    RECT tip{}, chart{};
    GetWindowRect(profit->bar_tooltip(), &tip);
    GetWindowRect(profit->chart(), &chart);
    EXPECT_GE(tip.top, chart.bottom) << "beneath the chart, clear of every bar";
    const Read heard = read_accessible(profit->chart());
    EXPECT_EQ(heard.name.rfind("Year 3, ", 0), 0u) << heard.name;
    EXPECT_EQ(heard.description, shown);
    window.key(VK_END);
    EXPECT_EQ(profit->current_bar(), 4u);
    window.key(VK_HOME);
    EXPECT_EQ(profit->current_bar(), 0u);

    // Away from the chart the tip goes; the mouse on year 3's bar brings
    // back the same text.
    window.key(VK_TAB);
    EXPECT_EQ(profit->shown_tip(), "");
    RECT bar = profit->bar_rect(2);
    MapWindowPoints(profit->window(), profit->chart(), reinterpret_cast<POINT*>(&bar), 2);
    PostMessageW(profit->chart(), WM_MOUSEMOVE, 0,
                 MAKELPARAM((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2));
    pump(window.form);
    EXPECT_EQ(profit->shown_tip(), shown);
    window.key(VK_ESCAPE);
    EXPECT_FALSE(profit->visible());
}

std::uint32_t rgb_of(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// The focused control is framed two pixels outside it, and only that one.
TEST(Win32Accessibility, TheFocusedControlIsFramed) {
    Window window;
    window.click("Resetbtn");
    const auto mark_at = [&](std::string_view name) {
        RECT r{};
        GetWindowRect(window[name], &r);
        MapWindowPoints(nullptr, window.form.window(), reinterpret_cast<POINT*>(&r), 2);
        const Picture picture = capture_client(window.form.window());
        const int middle = (r.top + r.bottom) / 2;
        const std::uint32_t text = rgb_of(GetSysColor(COLOR_BTNTEXT));
        return picture.at(r.left - 1, middle) == text && picture.at(r.left - 2, middle) == text &&
               picture.at(r.right, middle) == text && picture.at(r.right + 1, middle) == text;
    };
    ASSERT_EQ(window.focus(), "premiumbtn");
    EXPECT_TRUE(mark_at("premiumbtn"));
    EXPECT_FALSE(mark_at("Resetbtn"));
    SetFocus(window["Edit1"]);
    pump(window.form, 50);
    EXPECT_TRUE(mark_at("Edit1"));
    EXPECT_FALSE(mark_at("premiumbtn"));
}

// Under a high-contrast theme the frames, the texts on them and a marked
// box take the theme's colours, not the design's white, black and yellow.
TEST(Win32Accessibility, AHighContrastThemesColoursAreUsed) {
    const std::array<int, 6> elements = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                         COLOR_BTNTEXT, COLOR_HIGHLIGHT,  COLOR_HIGHLIGHTTEXT};
    std::array<COLORREF, 6> before{};
    for (std::size_t i = 0; i < elements.size(); ++i)
        before[i] = GetSysColor(elements[i]);
    const std::array<COLORREF, 6> dark = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(0, 0, 0),
                                          RGB(255, 255, 0), RGB(0, 255, 255),   RGB(0, 0, 0)};
    Window window;
    SetSysColors(static_cast<int>(elements.size()), elements.data(), dark.data());
    pump(window.form, 50);
    window.form.use_high_contrast(true);
    window.click("Resetbtn");
    SetWindowTextW(window["Edit1"], L"2000");
    pump(window.form, 100);
    const Picture picture = capture_client(window.form.window());
    SetSysColors(static_cast<int>(elements.size()), elements.data(), before.data());

    const Control& frame = *find_control("Shape1");
    EXPECT_EQ(picture.at(frame.left, frame.top + 10), 0xffffffu) << "the outline";
    EXPECT_EQ(picture.at(frame.left + 5, frame.top + 10), 0x000000u) << "the inside";
    RECT box{};
    GetWindowRect(window["Edit1"], &box);
    MapWindowPoints(nullptr, window.form.window(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(picture.at(box.right - 6, (box.top + box.bottom) / 2), 0x00ffffu) << "the marked box";
    // The value text on the frame: the theme's text colour somewhere in it.
    RECT unit{};
    GetWindowRect(window["unitlabel"], &unit);
    MapWindowPoints(nullptr, window.form.window(), reinterpret_cast<POINT*>(&unit), 2);
    int lit = 0;
    for (int y = unit.top; y < unit.bottom; ++y)
        for (int x = unit.left; x < unit.right; ++x) {
            lit += picture.at(x, y) == 0xffffffu;
        }
    EXPECT_GT(lit, 20) << "white text on black";
}

// How far a text's ink reaches in that font, drawn on a bitmap wide enough.
int ink_width(const std::wstring& text, HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 600, -60, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    const HGDIOBJ old_font = SelectObject(dc, font);
    RECT all{0, 0, 600, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    int right = 0;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 600; ++x)
            if ((pixels[y * 600 + x] & 0xffffffu) != 0xffffffu)
                right = std::max(right, x + 1);
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return right;
}

// Each caption shows whole, its last character's ink too, and ends before
// its box, in the font the window chose.
TEST(Win32Accessibility, EveryCaptionShowsWholeBeforeItsBox) {
    Window window;
    for (const Control& caption : controls) {
        if (caption.kind != ControlKind::Caption)
            continue;
        RECT text{}, box{};
        GetWindowRect(window[caption.name], &text);
        GetWindowRect(window[caption.buddy], &box);
        EXPECT_LE(text.right, box.left) << caption.name << " \"" << caption.text << "\"";
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(window[caption.name], WM_GETFONT, 0, 0));
        EXPECT_GE(text.right - text.left, ink_width(widen(caption.text), font))
            << caption.name << " \"" << caption.text << "\"";
    }
}

} // namespace
} // namespace unitfund::win32
