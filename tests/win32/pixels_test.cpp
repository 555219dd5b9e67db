// What the Windows window shows on the screen after a year: the fund frames
// white with their black outlines at their designed rectangles, and the
// large texts drawn where they are; not a blank or a black window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "form/layout.h"
#include "texts/locale_settings.h"
#include "ui/win32/capture.h"
#include "ui/win32/form_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

constexpr std::uint32_t white = 0xffffff, black = 0x000000;

std::uint32_t rgb_of(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

TEST(Win32Pixels, TheFramesAndTheLargeTextsAreOnTheScreen) {
    FormWindow form(GetModuleHandleW(nullptr), "unitfund", read_locale_settings);
    form.quit_when_closed = false;
    form.show(SW_SHOWNORMAL);
    for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2", "Button5", "Button7",
                               "Button3", "Button6", "Button4"})
        SendMessageW(form.control(button), BM_CLICK, 0, 0);
    pump(form, 300);
    const Picture picture = capture_client(form.window());
    ASSERT_EQ(picture.width, window_design.width);
    ASSERT_EQ(picture.height, window_design.height);

    const std::uint32_t background = rgb_of(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(picture.at(5, 710), background) << "the window's own background";

    for (const Control& frame : controls) {
        if (frame.kind != ControlKind::Frame)
            continue;
        const int left = frame.left, top = frame.top;
        const int right = left + frame.width - 1, bottom = top + frame.height - 1;
        int outline_wrong = 0, inside_wrong = 0;
        for (int x = left; x <= right; ++x) {
            outline_wrong += (picture.at(x, top) != black) + (picture.at(x, bottom) != black);
            // One pixel in from the outline nothing is written on the frame.
            inside_wrong += (picture.at(x, top + 1) != white && x > left && x < right);
            inside_wrong += (picture.at(x, bottom - 1) != white && x > left && x < right);
        }
        for (int y = top; y <= bottom; ++y) {
            outline_wrong += (picture.at(left, y) != black) + (picture.at(right, y) != black);
            inside_wrong += (picture.at(left + 1, y) != white && y > top && y < bottom);
            inside_wrong += (picture.at(right - 1, y) != white && y > top && y < bottom);
        }
        EXPECT_EQ(outline_wrong, 0) << frame.name << ": the outline, black";
        EXPECT_EQ(inside_wrong, 0) << frame.name << ": the inside, white";
        // Outside the outline, the window's background.
        EXPECT_EQ(picture.at(left - 1, top - 1), background) << frame.name;
        EXPECT_EQ(picture.at(right + 1, bottom + 1), background) << frame.name;
    }

    // Each large text's rectangle holds dark pixels of its letters.
    for (const Control& c : controls) {
        if (c.style != TextStyle::Large || text_of(form.control(c.name)).empty())
            continue;
        RECT r{};
        GetWindowRect(form.control(c.name), &r);
        MapWindowPoints(HWND_DESKTOP, form.window(), reinterpret_cast<POINT*>(&r), 2);
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = picture.at(x, y);
                dark += ((p >> 16) & 0xff) < 96 && ((p >> 8) & 0xff) < 96 && (p & 0xff) < 96;
            }
        const int area = (r.right - r.left) * (r.bottom - r.top);
        EXPECT_GT(dark, area / 30)
            << c.name << " \"" << text_of(form.control(c.name)) << "\" is drawn";
        EXPECT_LT(dark, area / 2) << c.name << " is text, not a dark block";
    }
}

} // namespace
} // namespace unitfund::win32
