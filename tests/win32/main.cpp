// The Windows window's tests need a desktop: under wine, an X display.
#include <cstdio>

#include <gtest/gtest.h>

#include "texts/windows_api.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) {
        std::fputs("no desktop to open windows on (under wine: no X display); skipped\n", stderr);
        return 77;
    }
    DestroyWindow(probe);
    return RUN_ALL_TESTS();
}
