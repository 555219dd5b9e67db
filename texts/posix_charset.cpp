// Character-set conversion by the C library's iconv, for POSIX systems.
#include "texts/posix_charset.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>

#include <iconv.h>

#include "texts/utf8.h"

namespace unitfund {

namespace {

constexpr std::string_view replacement_character = "\xef\xbf\xbd"; // U+FFFD

bool is_utf8_name(std::string_view charset) {
    std::string lower;
    for (const char c : charset) {
        if (c != '-' && c != '_') {
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return lower == "utf8";
}

// An iconv converter between two sets, closed when it goes; none when iconv
// knows no such set. An empty name is refused: iconv would read it as the
// current locale's set.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : converter_(to.empty() || from.empty() ? failed : iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (opened())
            iconv_close(converter_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool opened() const { return converter_ != failed; }

    // The whole text. Where a byte begins no character the target holds,
    // `on_bad(output, rest)` appends what stands for it and returns how many
    // bytes of `rest` it takes the place of, or none to give up.
    template <typename OnBad>
    std::optional<std::string> convert(std::string_view text, OnBad on_bad) {
        std::string input(text);
        char* in = input.data();
        std::size_t in_left = input.size();
        std::string output;
        std::array<char, 256> buffer{};
        while (in_left > 0) {
            char* out = buffer.data();
            std::size_t out_left = buffer.size();
            const std::size_t result = iconv(converter_, &in, &in_left, &out, &out_left);
            const int error = errno;
            output.append(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
            if (result != static_cast<std::size_t>(-1) || error == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a character cut short at the end.
            const std::optional<std::size_t> skipped =
                on_bad(output, std::string_view(in, in_left));
            if (!skipped)
                return std::nullopt;
            in += *skipped;
            in_left -= *skipped;
            iconv(converter_, nullptr, nullptr, nullptr, nullptr); // the initial shift state
        }
        return output;
    }

private:
    static inline const iconv_t failed = reinterpret_cast<iconv_t>(-1);
    iconv_t converter_;
};

// The whole text in UTF-8; where a byte begins no character, U+FFFD and on
// from the next byte when `replacing`, else nothing.
std::optional<std::string> to_utf8(Converter& converter, std::string_view text, bool replacing) {
    return converter.convert(
        text, [replacing](std::string& output, std::string_view) -> std::optional<std::size_t> {
            if (!replacing)
                return std::nullopt;
            output += replacement_character;
            return 1;
        });
}

std::string ascii_alone(std::string_view text) {
    std::string output;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80)
            output += c;
        else
            output += replacement_character;
    }
    return output;
}

bool is_ascii_name(std::string_view charset) {
    return charset == "ANSI_X3.4-1968" || charset == "ASCII" || charset == "US-ASCII" ||
           charset.empty();
}

// The bytes of the UTF-8 character that begins with `lead`; 1 for a byte
// that begins none.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xf0 && lead < 0xf5)
        return 4;
    if (lead >= 0xe0)
        return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc2)
        return 2;
    return 1;
}

} // namespace

std::string charset_from_utf8(std::string_view utf8, const std::string& charset) {
    if (utf8.empty() || is_utf8_name(charset) || is_ascii_name(charset))
        return std::string(utf8);
    Converter converter(charset, "UTF-8");
    if (!converter.opened())
        return std::string(utf8);
    // A character the set lacks, or bytes that are no UTF-8: one "?".
    return *converter.convert(utf8, [](std::string& output, std::string_view rest) {
        output += '?';
        return std::optional<std::size_t>(
            std::min(rest.size(), sequence_length(static_cast<unsigned char>(rest.front()))));
    });
}

std::optional<std::string> utf8_from_charset(std::string_view text, const std::string& charset) {
    if (text.empty())
        return std::string();
    if (is_utf8_name(charset))
        return code_points(text) ? std::optional<std::string>(text) : std::nullopt;
    Converter converter("UTF-8", charset);
    if (!converter.opened())
        return std::nullopt;
    return to_utf8(converter, text, false);
}

std::string utf8_from_charset_replacing(std::string_view text, const std::string& charset) {
    if (is_utf8_name(charset))
        return utf8_repaired(text);
    Converter converter("UTF-8", charset);
    if (!converter.opened())
        return ascii_alone(text);
    return *to_utf8(converter, text, true);
}

} // namespace unitfund
