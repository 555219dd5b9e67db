/*
 * Reads UTF-8 into code points and writes UTF-16 as UTF-8, and either way a single ill-formed unit
 * makes the whole result nothing rather than being repaired. utf8_code_points takes each
 * sequence's length from its lead byte, checks each continuation byte, then checks the value's
 * range. utf8_from_utf16 joins surrogate pairs and hands each code point to append_utf8, which
 * writes the lead byte and then the six-bit groups from the highest down.
 */
#include "texts/unicode.h"

#include <cstddef>

namespace unitfund {

namespace {

// For U+20AC: length 3, lead 0xe0 | (0x20AC >> 12) = 0xe2, then 0x80 | 0x02 = 0x82 and 0x80 | 0x2c
// = 0xac, giving e2 82 ac; the shift leaves in the lead only the bits the continuation bytes do
// not carry.
void append_utf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
        return;
    }
    const int length = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    constexpr unsigned char lead_marks[] = {0, 0, 0xc0, 0xe0, 0xf0};
    out += static_cast<char>(lead_marks[length] | (point >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k) {
        out += static_cast<char>(0x80 | ((point >> (6 * k)) & 0x3f));
    }
}

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xd800 && unit < 0xdc00;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= 0xdc00 && unit < 0xe000;
}

} // namespace

std::optional<std::u32string> utf8_code_points(std::string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Leads 0xc0 and 0xc1 begin only over-long two-byte forms, and 0xf5 and above only values
        // past U+10FFFF, so they get length 0 and the text is refused.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xc2 && lead < 0xe0 ? 2
                           : lead >= 0xe0 && lead < 0xf0 ? 3
                           : lead >= 0xf0 && lead < 0xf5 ? 4
                                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            return std::nullopt;
        }
        // 0x7f >> length keeps the lead's value bits: 0x1f for two bytes, 0x0f for three, 0x07 for
        // four.
        char32_t point = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3f);
        }
        // Reject the over-long three- and four-byte forms and surrogates.
        const bool over_long = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        if (over_long || (point >= 0xd800 && point < 0xe000) || point > 0x10ffff) {
            return std::nullopt;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

std::optional<std::string> utf8_from_utf16(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (is_low_surrogate(unit)) {
            return std::nullopt;
        }
        if (!is_high_surrogate(unit)) {
            append_utf8(out, unit);
            continue;
        }
        // A high surrogate at the end, or before anything but a low surrogate, makes the whole
        // text nothing.
        if (i + 1 == text.size() || !is_low_surrogate(text[i + 1])) {
            return std::nullopt;
        }
        const char32_t low = text[++i];
        // For u"\xd83d\xdcb7": (0x3d << 10) + 0xb7 + 0x10000 = 0x1f4b7, written as four bytes.
        append_utf8(out, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
    }
    return out;
}

} // namespace unitfund
