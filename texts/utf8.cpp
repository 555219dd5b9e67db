#include "texts/utf8.h"

namespace unitfund {

namespace {

struct Decoded {
    char32_t point;
    std::size_t length; // 0 when the bytes at the position are not UTF-8
};

Decoded decode_at(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                               : lead >= 0xe0 && lead < 0xf0 ? 3
                               : lead >= 0xf0 && lead < 0xf5 ? 4
                                                             : 0;
    if (length == 0 || i + length > text.size())
        return {0, 0};
    char32_t point = length == 1 ? lead : lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80)
            return {0, 0};
        point = (point << 6) | (next & 0x3fu);
    }
    // Reject the over-long three- and four-byte forms and surrogates.
    const bool over_long = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    if (over_long || (point >= 0xd800 && point < 0xe000) || point > 0x10ffff)
        return {0, 0};
    return {point, length};
}

} // namespace

std::optional<std::vector<char32_t>> code_points(std::string_view utf8_text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8_text.size();) {
        const Decoded decoded = decode_at(utf8_text, i);
        if (decoded.length == 0)
            return std::nullopt;
        points.push_back(decoded.point);
        i += decoded.length;
    }
    return points;
}

std::size_t code_point_count(std::string_view utf8_text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8_text.size(); ++count) {
        const std::size_t length = decode_at(utf8_text, i).length;
        i += length == 0 ? 1 : length;
    }
    return count;
}

} // namespace unitfund
