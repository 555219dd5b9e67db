// unitfund_screenshot.exe OUT.bmp: the window after one year of the default
// policy, as the screen shows it, for scripts/windows-screenshot; not
// installed.
#include <string>

#include "texts/locale_settings.h"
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

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    unitfund::win32::FormWindow form(GetModuleHandleW(nullptr), "unitfund",
                                     unitfund::read_locale_settings);
    form.show(SW_SHOWNORMAL);
    for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2", "Button5", "Button7",
                               "Button3", "Button6", "Button4"})
        SendMessageW(form.control(button), BM_CLICK, 0, 0);
    // Long enough for the window system to have drawn everything.
    for (int i = 0; i < 20; ++i) {
        pump(form);
        Sleep(50);
    }
    return unitfund::win32::write_bmp(unitfund::win32::capture_client(form.window()), argv[1]) ? 0
                                                                                               : 1;
}
