#pragma once

// Start-up to the first painted frame of a Windows program: its message loop
// runs until the window's first frame is on the screen, then prints the
// wall-clock time, in nanoseconds since the Unix epoch, and ends. bench/win32/startup.sh starts
// each program and takes the time from just before it is executed to that moment.

#include <cstdio>
#include <functional>

// GetSystemTimePreciseAsFileTime is Windows 8's.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#endif
#include "texts/windows_api.h"

namespace unitfund::bench {

inline long long unix_time_ns() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr unsigned long long epoch = 116444736000000000ULL; // 1970-01-01 in 100 ns since 1601
    return static_cast<long long>(ticks - epoch) * 100;
}

// Runs `window`'s messages until its first frame is on the screen: the
// window shown, and no paint due in it or its children (UpdateWindow may
// have painted them all already). `filter` is what the program's loop does
// first with each message.
inline int run_until_first_frame(HWND window, const std::function<bool(MSG&)>& filter) {
    MSG message;
    for (;;) {
        if (IsWindowVisible(window) && (GetQueueStatus(QS_PAINT) & (QS_PAINT << 16)) == 0 &&
            !GetUpdateRect(window, nullptr, FALSE)) {
            GdiFlush();
            std::printf("%lld\n", unix_time_ns());
            std::fflush(stdout);
            return 0;
        }
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            return 1;
        if (filter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace unitfund::bench
