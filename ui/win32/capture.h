#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "texts/windows_api.h"

namespace unitfund::win32 {

// A picture of a window's client area as it is on the screen: rows from the
// top, each pixel 0x00RRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Copies the client area from the screen (after painting what is due), so
// that the child windows are in it as they show.
Picture capture_client(HWND window);

// The whole screen as it shows, second windows and tooltips included.
Picture capture_screen();

// Writes the picture as a 24-bit BMP file; false when it cannot.
bool write_bmp(const Picture& picture, const std::wstring& path);

} // namespace unitfund::win32
