// The double conversions of number_chars.h for a C++ library without them:
// fast_float reads, {fmt} writes, and what either does differently from
// <charconv> is put right here (tested against the standard library's
// results, bit for bit, by tests/web/number_chars_test.cpp and on WebAssembly
// by the differential run of tests/web).
#include "model/number_chars.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <fast_float/fast_float.h>

// {fmt} as headers alone, and without the C++ locale: no format written here
// asks for the locale's separators.
#define FMT_HEADER_ONLY
#define FMT_STATIC_THOUSANDS_SEPARATOR ','
#include <fmt/format.h>

namespace unitfund {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A non-zero digit before the exponent: a text that stands for more than zero.
bool has_nonzero_digit(std::string_view text) {
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            return false;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

std::to_chars_result copy_out(char* first, char* last, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Not a number and infinity as <charconv> writes them in every format.
std::string_view special_text(double value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The shortest digits that read back to `value` (finite and not zero), with
// the decimal exponent of the first: 1234.5 -> {"12345", 3}. {fmt}'s shortest
// form gives the digits; its choice between fixed and exponent is not
// <charconv>'s, so only its digits are kept.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortest_digits(double magnitude) {
    std::array<char, 40> buffer;
    const auto written = fmt::format_to_n(buffer.data(), buffer.size(), "{}", magnitude);
    const std::string_view text(buffer.data(), written.size);
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    }
    ShortestDigits result;
    const std::size_t point = mantissa.find('.');
    const int integer_digits =
        static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
    for (const char c : mantissa)
        if (is_digit(c))
            result.digits += c;
    // Leading zeros ("0.001") move the first digit; trailing ones ("100") go.
    const std::size_t first = result.digits.find_first_not_of('0');
    result.digits.erase(0, first);
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    result.exponent = integer_digits - 1 - static_cast<int>(first) + exponent;
    return result;
}

std::string scientific_form(const ShortestDigits& shortest) {
    std::string text(1, shortest.digits.front());
    if (shortest.digits.size() > 1) {
        text += '.';
        text.append(shortest.digits, 1);
    }
    text += shortest.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(shortest.exponent);
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

// The fixed form. Above 2^53 a double's integer has digits beyond the
// shortest ones, and <charconv> writes them all: the exact integer.
std::string fixed_form(const ShortestDigits& shortest, double magnitude) {
    const int count = static_cast<int>(shortest.digits.size());
    if (shortest.exponent >= count - 1) {
        if (magnitude >= 9007199254740992.0) {
            std::array<char, 320> buffer;
            const auto written =
                fmt::format_to_n(buffer.data(), buffer.size(), "{:.0f}", magnitude);
            return std::string(buffer.data(), written.size);
        }
        return shortest.digits +
               std::string(static_cast<std::size_t>(shortest.exponent - count + 1), '0');
    }
    if (shortest.exponent >= 0) {
        std::string text = shortest.digits;
        text.insert(static_cast<std::size_t>(shortest.exponent) + 1, ".");
        return text;
    }
    return "0." + std::string(static_cast<std::size_t>(-shortest.exponent - 1), '0') +
           shortest.digits;
}

template <typename... Args>
std::to_chars_result formatted(char* first, char* last, fmt::format_string<Args...> format,
                               Args&&... args) {
    // As with <charconv>, what a text too long leaves in the range is unspecified.
    const auto room = static_cast<std::size_t>(last - first);
    const auto written = fmt::format_to_n(first, room, format, std::forward<Args>(args)...);
    if (written.size > room)
        return {last, std::errc::value_too_large};
    return {written.out, std::errc()};
}

} // namespace

std::from_chars_result double_from_chars(const char* first, const char* last, double& value) {
    double parsed = 0;
    const fast_float::from_chars_result read = fast_float::from_chars(first, last, parsed);
    if (read.ec != std::errc())
        return {read.ptr, read.ec};
    const std::string_view text(first, static_cast<std::size_t>(read.ptr - first));
    const std::string_view unsigned_text = text.substr(text.starts_with('-') ? 1 : 0);
    const bool numeral =
        !unsigned_text.empty() && (is_digit(unsigned_text.front()) || unsigned_text.front() == '.');
    // fast_float rounds a text beyond the doubles to infinity or zero; the
    // standard reports a range error instead and leaves the value alone.
    if (numeral && (std::isinf(parsed) || (parsed == 0 && has_nonzero_digit(unsigned_text))))
        return {read.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {read.ptr, std::errc()};
}

std::to_chars_result double_to_chars(char* first, char* last, double value) {
    if (!std::isfinite(value))
        return copy_out(first, last, special_text(value));
    const std::string_view sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return copy_out(first, last, std::string(sign) + "0");
    const double magnitude = std::fabs(value);
    const ShortestDigits shortest = shortest_digits(magnitude);
    const std::string fixed = fixed_form(shortest, magnitude);
    const std::string scientific = scientific_form(shortest);
    return copy_out(first, last,
                    std::string(sign) + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::to_chars_result double_to_scientific_chars(char* first, char* last, double value,
                                                int precision) {
    if (!std::isfinite(value))
        return copy_out(first, last, special_text(value));
    return formatted(first, last, "{:.{}e}", value, precision);
}

std::to_chars_result double_to_fixed_chars(char* first, char* last, double value, int precision) {
    if (!std::isfinite(value))
        return copy_out(first, last, special_text(value));
    return formatted(first, last, "{:.{}f}", value, precision);
}

} // namespace unitfund
