// unitfund.exe's start, up to its first frame: the program's own window,
// made and shown as its wWinMain does.
#include "bench/win32/first_frame.h"
#include "texts/locale_settings.h"
#include "ui/win32/form_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    unitfund::win32::FormWindow form(instance, "unitfund", unitfund::read_locale_settings);
    form.show(show_command);
    return unitfund::bench::run_until_first_frame(
        form.window(), [&form](MSG& message) { return form.filter(message); });
}
