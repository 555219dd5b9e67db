/*
 * Copies pixels from a window's client area, or from the whole screen, into a Picture, and can
 * save a Picture as a BMP file. Both capture functions go through capture, which reads the pixels
 * through a 32-bit top-down DIB section. capture_client repaints the window first, so the copy
 * shows what the window looks like now. write_bmp writes the Picture as a 24-bit bottom-up BMP.
 */
#include "ui/win32/capture.h"

#include <cstdio>

namespace unitfund::win32 {

namespace {

// The rectangle's pixels from the window's device context (the screen's for none).
Picture capture(HWND window, RECT client) {
    Picture picture;
    // Only right and bottom are used, so the rectangle is taken to start at 0,0, and the copy
    // starts at the context's origin.
    picture.width = client.right;
    picture.height = client.bottom;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height));

    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, 0, 0, SRCCOPY);
    // The blit must finish before the DIB's memory is read directly through bits.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = source[i] & 0xffffffu;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return picture;
}

} // namespace

Picture capture_client(HWND window) {
    // RDW_UPDATENOW paints the window and its children before returning, so the copy holds no
    // stale or unpainted areas.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    RECT client{};
    GetClientRect(window, &client);
    return capture(window, client);
}

Picture capture_screen() {
    GdiFlush();
    return capture(nullptr,
                   RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

bool write_bmp(const Picture& picture, const std::wstring& path) {
    // BMP rows are padded to a multiple of four bytes. For example, a width of 5 gives 15 bytes,
    // which rounds up to 16.
    const std::size_t row = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    const std::size_t image = row * static_cast<std::size_t>(picture.height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4d42; // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + image);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height; // bottom row first
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(image);
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (out == nullptr)
        return false;
    bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&header, sizeof header, 1, out) == 1;
    std::vector<unsigned char> line(row, 0);
    // Rows go out last-first to match the positive height, and the loop stops after the first
    // failed write.
    for (int y = picture.height - 1; y >= 0 && written; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.at(x, y);
            line[static_cast<std::size_t>(x) * 3 + 0] = static_cast<unsigned char>(p & 0xff);
            line[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xff);
            line[static_cast<std::size_t>(x) * 3 + 2] =
                static_cast<unsigned char>((p >> 16) & 0xff);
        }
        written = std::fwrite(line.data(), 1, row, out) == row;
    }
    // The file is closed even after a failed write. The result is true only when every write and
    // the close succeeded.
    return std::fclose(out) == 0 && written;
}

} // namespace unitfund::win32
