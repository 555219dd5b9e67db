// find_window.exe CAPTION [SECONDS [open]]: waits up to SECONDS (10) for a
// top-level window with that caption, prints its client area's size, and
// closes it (leaves it open with "open").
// Exit code 0 when it was found, 1 when not, 2 on wrong arguments. For the
// installer's test, which starts the installed program.
#include <cstdio>
#include <cwchar>

#include "texts/windows_api.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 4 || (argc == 4 && std::wcscmp(argv[3], L"open") != 0))
        return 2;
    const bool close = argc < 4;
    const int seconds = argc >= 3 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : 10;
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (GetTickCount64() < until) {
        if (HWND window = FindWindowW(nullptr, argv[1]);
            window != nullptr && IsWindowVisible(window)) {
            RECT client{};
            GetClientRect(window, &client);
            std::printf("found %ldx%ld\n", client.right, client.bottom);
            if (close)
                PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(100);
    }
    std::printf("not found\n");
    return 1;
}
