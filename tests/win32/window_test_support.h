#pragma once

// What the tests of the Windows window share: running its messages, reading
// its controls, and answering a modal dialog from inside its own loop.

#include <algorithm>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "form/layout.h"
#include "texts/locale_settings.h"
#include "texts/wide_text.h"
#include "texts/windows_api.h"
#include "ui/win32/form_window.h"

#include <commctrl.h>

namespace unitfund::win32::testing_support {

// Every message waiting, through the window's filter as the program's loop
// does; then `wait_ms` of more, in case the window system sends more.
inline void pump(FormWindow& form, int wait_ms = 0) {
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(wait_ms);
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (form.filter(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (wait_ms > 0)
            Sleep(10);
    } while (GetTickCount64() < until);
}

inline std::string text_of(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

inline std::string class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return narrow(name);
}

// The program's window on the desktop, with the user's settings (CTest
// starts the tests under a locale of its choosing), driven as a user drives
// it: clicks, typing and keys, each followed by the messages they bring.
struct Window {
    FormWindow form{GetModuleHandleW(nullptr), "unitfund", read_locale_settings};
    Window() {
        form.quit_when_closed = false;
        form.show(SW_SHOWNORMAL);
        pump(form, 50);
    }
    HWND operator[](std::string_view name) const { return form.control(name); }
    std::string text(std::string_view name) const { return text_of(form.control(name)); }
    void click(std::string_view button) {
        SendMessageW(form.control(button), BM_CLICK, 0, 0);
        pump(form);
    }
    void type(std::string_view box, std::string_view text) {
        SetWindowTextW(form.control(box), widen(text).c_str());
        pump(form);
    }
    // The key as the keyboard gives it to the focused control (the window
    // when nothing has the focus), with those modifiers held.
    void press(WPARAM key, std::initializer_list<int> modifiers = {}) {
        BYTE state[256];
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        for (const int modifier : modifiers)
            held[modifier] = 0x80;
        SetKeyboardState(held);
        HWND focus = GetFocus() != nullptr ? GetFocus() : form.window();
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        pump(form);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
        pump(form);
        SetKeyboardState(state);
    }
    void ctrl(WPARAM key) { press(key, {VK_CONTROL}); }
    // The layout's name of a control, "(none)" for any other window.
    std::string name_of(HWND control) const {
        for (const Control& c : controls)
            if (form.control(c.name) == control && control != nullptr)
                return std::string(c.name);
        return "(none)";
    }
    std::string focus() const { return name_of(GetFocus()); }
    std::set<std::string, std::less<>> enabled_buttons() const {
        std::set<std::string, std::less<>> names;
        for (const Control& control : controls)
            if (control.kind == ControlKind::Button && IsWindowEnabled(form.control(control.name)))
                names.emplace(control.name);
        return names;
    }
};

// A tool's tooltip text, as the tooltip control holds it.
inline std::string tooltip_of(const FormWindow& form, HWND tool) {
    std::wstring text(8192, L'\0');
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = form.window();
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text.data();
    SendMessageW(form.tooltip(), TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    text.resize(std::wcslen(text.c_str()));
    return narrow(text);
}

// A modal dialog as it showed: its title, and the texts of its static
// controls and of its buttons, in the order of its child windows.
struct SeenDialog {
    std::string title;
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    std::string default_button; // the one Enter presses
    std::string focus;
};

// Watches for the next dialog of this thread while a modal loop runs (each
// loop dispatches the thread's timer), reads it, and answers it with
// `answer`. One at a time.
class DialogWatcher {
public:
    // `window_class`: "#32770" for a dialog, "#32768" for a menu.
    explicit DialogWatcher(std::function<void(HWND dialog)> answer,
                           std::string window_class = "#32770")
        : answer_(std::move(answer))
        , class_(std::move(window_class)) {
        current() = this;
        timer_ = SetTimer(nullptr, 0, 50, &DialogWatcher::tick);
    }
    ~DialogWatcher() {
        KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    std::vector<SeenDialog> seen;

private:
    static DialogWatcher*& current() {
        static DialogWatcher* watcher = nullptr;
        return watcher;
    }
    static BOOL CALLBACK find(HWND window, LPARAM found) {
        if (class_of(window) == current()->class_ && IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK read_child(HWND child, LPARAM seen) {
        auto& dialog = *reinterpret_cast<SeenDialog*>(seen);
        const std::string kind = class_of(child);
        if (!IsWindowVisible(child))
            return TRUE;
        if (kind == "Button")
            dialog.buttons.push_back(text_of(child));
        else if ((kind == "Static" || kind == "Edit") && !text_of(child).empty())
            dialog.texts.push_back(text_of(child));
        return TRUE;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogWatcher* watcher = current();
        if (watcher == nullptr || watcher->busy_)
            return;
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), find, reinterpret_cast<LPARAM>(&dialog));
        if (dialog == nullptr)
            return;
        watcher->busy_ = true;
        SeenDialog seen;
        seen.title = text_of(dialog);
        EnumChildWindows(dialog, read_child, reinterpret_cast<LPARAM>(&seen));
        const LRESULT default_id = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(default_id) == DC_HASDEFID)
            seen.default_button = text_of(GetDlgItem(dialog, LOWORD(default_id)));
        seen.focus = text_of(GetFocus());
        watcher->seen.push_back(seen);
        watcher->answer_(dialog);
        watcher->busy_ = false;
    }

    std::function<void(HWND)> answer_;
    std::string class_;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

// Clicks the dialog's button with that text.
inline void click_button(HWND dialog, const std::string& label) {
    struct Search {
        std::string label;
        HWND found = nullptr;
    } search{label};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (class_of(child) == "Button" && text_of(child) == s.label) {
                s.found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr)
        PostMessageW(search.found, BM_CLICK, 0, 0);
}

} // namespace unitfund::win32::testing_support
