/*
 * Decodes UTF-8 one character at a time through decode_at, which every reading function here
 * shares, so valid means the same everywhere: shortest form, no surrogate, at most U+10FFFF.
 * code_points gives nothing at the first bad position, while code_point_count and utf8_repaired
 * step past just one byte there and go on, counting that byte as a character or writing U+FFFD for
 * it. utf8_from_utf16 goes the other way, joining surrogate pairs and writing each code point
 * through append_utf8.
 */
#include "texts/utf8.h"

namespace unitfund {

namespace {

struct Decoded {
    char32_t point;
    // Callers that go on past a bad position step one byte when this is 0, so a bad sequence of n
    // bytes yields n characters or n replacements.
    std::size_t length; // 0 when the bytes at the position are not UTF-8
};

// Needs i < text.size(), which each caller's loop keeps; a sequence cut short by the end is
// refused before any continuation byte is read.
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
    // Three bytes must reach 0x800 and four 0x10000; two bytes need no such test because leads
    // 0xc0 and 0xc1 were refused, and "\xe0\x80\xae" decodes to 0x2e and is refused here.
    if (over_long || (point >= 0xd800 && point < 0xe000) || point > 0x10ffff)
        return {0, 0};
    return {point, length};
}

void append_utf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
        return;
    }
    const int length = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    constexpr unsigned char lead_marks[] = {0, 0, 0xc0, 0xe0, 0xf0};
    out += static_cast<char>(lead_marks[length] | (point >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k)
        out += static_cast<char>(0x80 | ((point >> (6 * k)) & 0x3f));
}

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xd800 && unit < 0xdc00;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= 0xdc00 && unit < 0xe000;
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
        // For "\xe2\x82", decode_at gives length 0 at byte 0 and again at byte 1, so each byte
        // counts once and the count is 2.
        i += length == 0 ? 1 : length;
    }
    return count;
}

std::string utf8_repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decode_at(text, i).length;
        if (length == 0) {
            // U+FFFD is three bytes (ef bf bd), so a text of bad bytes can grow to three times its
            // size, beyond what was reserved.
            append_utf8(out, U'\ufffd');
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::optional<std::string> utf8_from_utf16(std::u16string_view utf16_text) {
    std::string out;
    for (std::size_t i = 0; i < utf16_text.size(); ++i) {
        const char32_t unit = utf16_text[i];
        if (is_low_surrogate(unit))
            return std::nullopt;
        if (!is_high_surrogate(unit)) {
            append_utf8(out, unit);
            continue;
        }
        if (i + 1 == utf16_text.size() || !is_low_surrogate(utf16_text[i + 1]))
            return std::nullopt;
        const char32_t low = utf16_text[++i];
        // A pair always gives a value of at least 0x10000, so it is written as one four-byte
        // sequence.
        append_utf8(out, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
    }
    return out;
}

} // namespace unitfund
