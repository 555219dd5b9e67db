/*
 * Escapes text byte by byte for HTML, copying every byte that needs no reference unchanged, so
 * UTF-8 sequences pass through whole.
 */
#include "report/html_text.h"

namespace unitfund {

std::string html_escaped(std::string_view text) {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    std::string markup;
    // The input's size is the least the result can take, since each reference only lengthens it.
    markup.reserve(text.size());
    for (const char c : text) {
        // The unsigned copy keeps bytes from 0x80 up out of the control-character test, where a
        // signed char would read them as negative.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            markup += "&amp;";
            break;
        case '<':
            markup += "&lt;";
            break;
        case '>':
            markup += "&gt;";
            break;
        case '"':
            markup += "&quot;";
            break;
        case '\'':
            markup += "&#39;";
            break;
        case '\0':
            markup += "&#xFFFD;";
            break;
        case '\t':
        case '\n':
        case '\r':
            markup += c;
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                markup += "&#x";
                // High nibble first, in upper-case hex: 0x7F gives "&#x7F;".
                markup += hex_digits[byte >> 4];
                markup += hex_digits[byte & 0xF];
                markup += ';';
            } else {
                markup += c;
            }
        }
    }
    return markup;
}

} // namespace unitfund
