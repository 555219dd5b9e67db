#pragma once

// PNG images read with libpng, as 8-bit RGB: enough for a test to look at the
// pixels of a browser's screenshot. Every sample is the file's own (no gamma
// correction); an alpha channel is dropped, not composed onto a background.

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <png.h>

namespace unitfund::testing_support {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::array<std::uint8_t, 3>> pixels; // row by row from the top left
};

namespace png_detail {

// libpng writes each row straight into the pixels.
static_assert(sizeof(std::array<std::uint8_t, 3>) == 3);

struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

inline void read_from(png_structp png, png_bytep out, std::size_t count) {
    Source& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (count > source.bytes.size() - source.at)
        png_error(png, "the PNG ends early");
    std::memcpy(out, source.bytes.data() + source.at, count);
    source.at += count;
}

// False when libpng finds the bytes broken. libpng leaves an error by longjmp
// to the setjmp here, so nothing in this function may need destroying: what
// it fills belongs to the caller.
inline bool decode(png_structp png, png_infop info, Source& source, RgbImage& image,
                   std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, read_from);
    png_read_info(png, info);
    png_set_expand(png); // a palette to RGB, grey of 1, 2 or 4 bits to 8
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{image.width} * 3)
        png_error(png, "not 8-bit RGB after the transformations");
    image.pixels.resize(std::size_t{image.width} * image.height);
    rows.resize(image.height);
    for (std::uint32_t y = 0; y < image.height; ++y)
        rows[y] = image.pixels[std::size_t{y} * image.width].data();
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace png_detail

// The image, or nothing when the bytes are not a whole PNG.
inline std::optional<RgbImage> read_png(std::string_view bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return std::nullopt;
    png_infop info = png_create_info_struct(png);
    png_detail::Source source{bytes};
    RgbImage image;
    std::vector<png_bytep> rows;
    const bool read = info && png_detail::decode(png, info, source, image, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read)
        return std::nullopt;
    return image;
}

} // namespace unitfund::testing_support
