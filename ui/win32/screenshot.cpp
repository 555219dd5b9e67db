// unitfund_screenshot.exe OUT.bmp [--policy FILE] [--basis BASIS.bmp]
// [--practice PRACTICE.bmp]: the window after one year of the default policy
// (or of the policy file FILE, opened and Reset), as the screen shows it, for
// scripts/windows-screenshot; with --basis, the Basis window as well; with
// --practice, the window part way through a practice year (figures shown, a
// wrong answer with its note and a right one). Not installed.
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

int wmain(int argc, wchar_t** argv) {
    using unitfund::win32::FormWindow;
    if (argc < 2 || argc % 2 != 0)
        return 2;
    std::wstring policy, basis, practice;
    for (int a = 2; a + 1 < argc; a += 2) {
        const std::wstring_view option = argv[a];
        if (option == L"--policy")
            policy = argv[a + 1];
        else if (option == L"--basis")
            basis = argv[a + 1];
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
    if (basis.empty())
        return 0;
    SendMessageW(form.window(), WM_COMMAND, FormWindow::command_of(unitfund::FormAction::Basis), 0);
    settle(form);
    return form.basis() != nullptr &&
                   unitfund::win32::write_bmp(
                       unitfund::win32::capture_client(form.basis()->window()), basis)
               ? 0
               : 1;
}
