// Start-up of two Windows programs as a user meets it: from the moment a
// process is created (CreateProcess) to the moment its window waits for input
// (WaitForInputIdle: its first message loop found nothing more to do). The
// floor and the program are started alternately, PAIRS times each (each pair
// in turn in the other order, after one pair that is not counted, which warms
// the file cache), so that a slow moment of a shared machine hits both alike;
// prints every time, each side's median and the ratio of the medians against
// the goal. Each program is ended once it is idle, and the machine given a moment to tidy up before
// the next.
//   start_to_idle PAIRS FLOOR.exe PROGRAM.exe
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "texts/windows_api.h"

namespace {

constexpr double goal = 1.2;

// Milliseconds from CreateProcess to input idle; negative when the program
// could not be started or never became idle.
double start_to_idle(const std::wstring& program) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::fwprintf(stderr, L"start_to_idle: cannot start %ls (error %lu)\n", program.c_str(),
                      GetLastError());
        return -1;
    }
    const DWORD idle = WaitForInputIdle(process.hProcess, 30000);
    QueryPerformanceCounter(&after);
    // Ended at once: closing a window waits on the X server for its
    // withdrawal, which is no part of the start and only lengthens the run.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(200); // the ended process's windows and connections cleared away
    if (idle != 0) {
        std::fwprintf(stderr, L"start_to_idle: %ls never waited for input\n", program.c_str());
        return -1;
    }
    return static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Side {
    const wchar_t* label;
    std::wstring path;
    std::vector<double> times;
};

void print_times(const Side& side) {
    std::wprintf(L"%ls, start to input idle (ms):", side.label);
    for (double t : side.times)
        std::wprintf(L" %.0f", t);
    std::wprintf(L" -> median %.1f\n", median(side.times));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: start_to_idle PAIRS FLOOR.exe PROGRAM.exe\n");
        return 2;
    }
    const int pairs = std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10)));
    Side floor{L"bare window", argv[2], {}}, program{L"unitfund.exe", argv[3], {}};
    for (int pair = -1; pair < pairs; ++pair) {
        Side* order[2] = {&floor, &program};
        if (pair % 2 != 0)
            std::swap(order[0], order[1]);
        for (Side* side : order) {
            const double ms = start_to_idle(side->path);
            if (ms < 0)
                return 1;
            if (pair >= 0)
                side->times.push_back(ms);
        }
    }
    print_times(floor);
    print_times(program);
    const double ratio = median(program.times) / median(floor.times);
    std::wprintf(L"ratio start-up to input idle under wine, unitfund.exe / bare window: %.2fx "
                 L"(medians %.1f ms / %.1f ms over %d pairs; goal <= %.1fx) %ls\n",
                 ratio, median(program.times), median(floor.times), pairs, goal,
                 ratio <= goal ? L"met" : L"MISSED");
    return 0;
}
