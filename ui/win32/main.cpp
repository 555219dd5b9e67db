// unitfund.exe [FILE]: the window on the Windows API, with the policy file
// FILE opened in it.
#include <cstdlib>
#include <string>

#include "texts/locale_settings.h"
#include "texts/start_up_texts.h"
#include "texts/wide_text.h"
#include "ui/win32/form_window.h"

namespace {

// The executable's path with "/" between its folders, as the title expects.
std::string executable_path() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return unitfund::narrow(path);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    unitfund::win32::FormWindow form(instance, unitfund::application_title(executable_path()),
                                     unitfund::read_locale_settings);
    form.show(show_command);
    // The command line as the C runtime has split it, in UTF-16, so that any
    // file name comes through; shown first, so that a file that cannot be
    // read is explained over the window.
    if (__argc > 1 && __wargv != nullptr)
        form.open_policy(unitfund::narrow(__wargv[1]));
    return unitfund::win32::run_message_loop(form);
}
