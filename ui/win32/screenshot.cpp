// unitfund_screenshot.exe OUT.bmp [--policy FILE] [--basis BASIS.bmp]
// [--profit PROFIT.bmp]: the window after one year of the default policy (or
// of the policy file FILE, opened and Reset), as the screen shows it, for
// scripts/windows-screenshot; with --basis, the Basis window as well, and
// with --profit the Profit test window. Not installed.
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

} // namespace

int wmain(int argc, wchar_t** argv) {
    using unitfund::win32::FormWindow;
    if (argc < 2 || argc % 2 != 0)
        return 2;
    std::wstring policy, basis, profit;
    for (int a = 2; a + 1 < argc; a += 2) {
        const std::wstring_view option = argv[a];
        if (option == L"--policy")
            policy = argv[a + 1];
        else if (option == L"--basis")
            basis = argv[a + 1];
        else if (option == L"--profit")
            profit = argv[a + 1];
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
