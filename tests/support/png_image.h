#pragma once

// A reader of just the PNG images that a browser's screenshot gives: 8 bits a
// channel, RGB or RGBA, not interlaced. Enough for a test to look at pixels.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace unitfund::testing_support {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::array<std::uint8_t, 3>> pixels; // row by row from the top left
};

namespace png_detail {

inline std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

inline std::uint8_t paeth(int left, int up, int up_left) {
    const int estimate = left + up - up_left;
    const int to_left = std::abs(estimate - left);
    const int to_up = std::abs(estimate - up);
    const int to_up_left = std::abs(estimate - up_left);
    if (to_left <= to_up && to_left <= to_up_left)
        return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(to_up <= to_up_left ? up : up_left);
}

} // namespace png_detail

// The image, or nothing when the bytes are not a PNG of the kind above.
inline std::optional<RgbImage> read_png(std::string_view bytes) {
    using png_detail::big_endian;
    if (!bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    RgbImage image;
    std::size_t channels = 0;
    std::string compressed;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = big_endian(bytes, at);
        if (at + 12 + length > bytes.size())
            return std::nullopt;
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return std::nullopt;
            image.width = big_endian(data, 0);
            image.height = big_endian(data, 4);
            channels = data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
            if (channels == 0)
                return std::nullopt;
        } else if (type == "IDAT") {
            compressed += data;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    const std::size_t stride = image.width * channels;
    std::vector<std::uint8_t> raw(image.height * (1 + stride));
    uLongf raw_size = raw.size();
    if (channels == 0 ||
        uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressed.size()) != Z_OK ||
        raw_size != raw.size())
        return std::nullopt;

    // Undo each row's filter, in place: the row before is already undone.
    std::vector<std::uint8_t> previous(stride, 0);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        std::uint8_t* const row = raw.data() + y * (1 + stride);
        const std::uint8_t filter = row[0];
        std::uint8_t* const line = row + 1;
        for (std::size_t x = 0; x < stride; ++x) {
            const int left = x >= channels ? line[x - channels] : 0;
            const int up = previous[x];
            const int up_left = x >= channels ? previous[x - channels] : 0;
            int add = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                add = left;
                break;
            case 2:
                add = up;
                break;
            case 3:
                add = (left + up) / 2;
                break;
            case 4:
                add = png_detail::paeth(left, up, up_left);
                break;
            default:
                return std::nullopt;
            }
            line[x] = static_cast<std::uint8_t>(line[x] + add);
        }
        previous.assign(line, line + stride);
        for (std::uint32_t x = 0; x < image.width; ++x)
            image.pixels.push_back(
                {line[x * channels], line[x * channels + 1], line[x * channels + 2]});
    }
    return image;
}

} // namespace unitfund::testing_support
