// unitfund_screenshot.exe OUT.bmp [--policy FILE] [--basis BASIS.bmp]
// [--profit PROFIT.bmp] [--practice PRACTICE.bmp]: the window after one
// year of the default policy (or of the policy file FILE, opened and Reset),
// as the screen shows it, for scripts/windows-screenshot; with --basis, the
// Basis window as well, with --profit the Profit test window, and with
// --practice the window part way through a practice year (figures shown, a
// wrong answer with its note and a right one).
// unitfund_screenshot.exe --keys SCREEN.bmp: the whole screen after a year
// walked by the keyboard alone (Space on each focused button, then F6 to the
// unit fund with its explanation shown).
// unitfund_screenshot.exe --zoom-in SCREEN.bmp: the whole screen after a
// year and one Zoom in. Not installed.
#include <string>
#include <string_view>

#include "texts/locale_settings.h"
#include "texts/wide_text.h"
#include "ui/win32/capture.h"
#include "ui/win32/form_window.h"

namespace {

void pump(unitfund::win32::FormWindow& form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (form.filter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Long enough for the window system to have drawn everything.
void settle(unitfund::win32::FormWindow& form) {
    for (int i = 0; i < 20; ++i) {
        pump(form);
        Sleep(50);
    }
}

// The answer typed into the box (the one with the focus), and Enter pressed
// in it.
void answer(unitfund::win32::FormWindow& form, const wchar_t* text, HWND box = GetFocus()) {
    SetWindowTextW(box, text);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    pump(form);
}

void practise(unitfund::win32::FormWindow& form) {
    using unitfund::FormAction;
    using unitfund::win32::FormWindow;
    SendMessageW(form.window(), WM_COMMAND, FormWindow::command_of(FormAction::Practice), 0);
    SendMessageW(form.control("Resetbtn"), BM_CLICK, 0, 0);
    SendMessageW(form.control("premiumbtn"), BM_CLICK, 0, 0);
    answer(form, L"1000");
    answer(form, L"£1,000");
    SendMessageW(form.control("Button1"), BM_CLICK, 0, 0);
    SendMessageW(form.control(unitfund::show_me_button_name), BM_CLICK, 0, 0);
    SendMessageW(form.control("Button2"), BM_CLICK, 0, 0);
    answer(form, L"500");
    answer(form, L"25", form.answer_box("Label26"));
    settle(form);
}

} // namespace

void key(unitfund::win32::FormWindow& form, WPARAM vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 0);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    settle(form);
}

// The whole screen, as a person at it sees the window.
int screen_after(const std::wstring_view how, const wchar_t* path) {
    using unitfund::win32::FormWindow;
    FormWindow form(GetModuleHandleW(nullptr), "unitfund", unitfund::read_locale_settings);
    form.show(SW_SHOWNORMAL);
    SetForegroundWindow(form.window());
    settle(form);
    if (how == L"--keys") {
        SetFocus(form.control("Resetbtn"));
        for (int press = 0; press < 9; ++press) // Reset and the eight steps
            key(form, VK_SPACE);
        for (int press = 0; press < 6; ++press) // premium, allocation, ..., the unit fund
            key(form, VK_F6);
    } else {
        for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2", "Button5",
                                   "Button7", "Button3", "Button6", "Button4"})
            SendMessageW(form.control(button), BM_CLICK, 0, 0);
        const auto then =
            how == L"--basis-open" ? unitfund::FormAction::Basis : unitfund::FormAction::ZoomIn;
        SendMessageW(form.window(), WM_COMMAND, FormWindow::command_of(then), 0);
    }
    settle(form);
    return unitfund::win32::write_bmp(unitfund::win32::capture_screen(), path) ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
    using unitfund::win32::FormWindow;
    if (argc == 3 &&
        (argv[1] == std::wstring_view(L"--keys") || argv[1] == std::wstring_view(L"--zoom-in") ||
         argv[1] == std::wstring_view(L"--basis-open")))
        return screen_after(argv[1], argv[2]);
    if (argc < 2 || argc % 2 != 0)
        return 2;
    std::wstring policy, basis, profit, practice;
    for (int a = 2; a + 1 < argc; a += 2) {
        const std::wstring_view option = argv[a];
        if (option == L"--policy")
            policy = argv[a + 1];
        else if (option == L"--basis")
            basis = argv[a + 1];
        else if (option == L"--profit")
            profit = argv[a + 1];
        else if (option == L"--practice")
            practice = argv[a + 1];
        else
            return 2;
    }
    FormWindow form(GetModuleHandleW(nullptr), "unitfund", unitfund::read_locale_settings);
    form.show(SW_SHOWNORMAL);
    if (!policy.empty())
        form.open_policy(unitfund::narrow(policy));
    for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2", "Button5", "Button7",
                               "Button3", "Button6", "Button4"})
        SendMessageW(form.control(button), BM_CLICK, 0, 0);
    settle(form);
    if (!unitfund::win32::write_bmp(unitfund::win32::capture_client(form.window()), argv[1]))
        return 1;
    if (!practice.empty()) {
        practise(form);
        if (!unitfund::win32::write_bmp(unitfund::win32::capture_client(form.window()), practice))
            return 1;
    }
    if (!basis.empty()) {
        SendMessageW(form.window(), WM_COMMAND, FormWindow::command_of(unitfund::FormAction::Basis),
                     0);
        settle(form);
        if (form.basis() == nullptr ||
            !unitfund::win32::write_bmp(unitfund::win32::capture_client(form.basis()->window()),
                                        basis))
            return 1;
    }
    if (!profit.empty()) {
        SendMessageW(form.window(), WM_COMMAND,
                     FormWindow::command_of(unitfund::FormAction::ProfitTest), 0);
        settle(form);
        if (form.profit() == nullptr ||
            !unitfund::win32::write_bmp(unitfund::win32::capture_client(form.profit()->window()),
                                        profit))
            return 1;
    }
    return 0;
}
