// unitfund.exe: the window on the Windows API.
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
    return unitfund::win32::run_message_loop(form);
}
