// Start-up of Windows programs as a user meets it: from the moment a process
// is created (CreateProcess) to the moment its window waits for input
// (WaitForInputIdle: its first message loop found nothing more to do). The
// floor, the program and, where given, the controls-only window are started
// in turn, PAIRS times each (each round in the other order from the last,
// after one round that is not counted, which warms the file cache), so that a
// slow moment of a shared machine hits all alike; prints every time, each
// side's median and the ratios of the medians: the program against the floor
// (with the goal), and against the controls-only window (the program's own
// work beyond its native controls). Each program is ended once it is idle,
// and the machine given a moment to tidy up before the next.
//   start_to_idle PAIRS FLOOR.exe PROGRAM.exe [CONTROLS.exe]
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
    if (argc != 4 && argc != 5) {
        std::fwprintf(stderr, L"usage: start_to_idle PAIRS FLOOR.exe PROGRAM.exe [CONTROLS.exe]\n");
        return 2;
    }
    const int pairs = std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10)));
    std::vector<Side> sides = {{L"bare window", argv[2], {}}, {L"unitfund.exe", argv[3], {}}};
    if (argc == 5)
        sides.push_back({L"controls-only window", argv[4], {}});
    for (int round = -1; round < pairs; ++round) {
        std::vector<Side*> order;
        for (Side& side : sides)
            order.push_back(&side);
        if (round % 2 != 0)
            std::reverse(order.begin(), order.end());
        for (Side* side : order) {
            const double ms = start_to_idle(side->path);
            if (ms < 0)
                return 1;
            if (round >= 0)
                side->times.push_back(ms);
        }
    }
    for (const Side& side : sides)
        print_times(side);
    const double program = median(sides[1].times), floor = median(sides[0].times);
    const double ratio = program / floor;
    std::wprintf(L"ratio start-up to input idle under wine, unitfund.exe / bare window: %.2fx "
                 L"(medians %.1f ms / %.1f ms over %d pairs; goal <= %.1fx) %ls\n",
                 ratio, program, floor, pairs, goal, ratio <= goal ? L"met" : L"MISSED");
    if (sides.size() == 3) {
        const double controls = median(sides[2].times);
        std::wprintf(L"ratio start-up to input idle under wine, unitfund.exe / controls-only "
                     L"window: %.2fx (medians %.1f ms / %.1f ms; the program's own work beyond "
                     L"its native controls; controls-only / bare window %.2fx)\n",
                     program / controls, program, controls, controls / floor);
    }
    return 0;
}
