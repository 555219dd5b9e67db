#include "model/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "model/errors.h"

namespace unitfund {
namespace {

constexpr std::size_t max_text_bytes = 255;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

std::string_view trim_controls(std::string_view text) {
    const auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number split into its parts, as checked by the grammar.
struct DecimalParts {
    bool negative = false;
    std::string_view int_digits;
    std::string_view frac_digits;
    long exponent = 0; // saturated far beyond any binary64 range
};

std::string_view take_digits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && is_digit(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

// Even 255 digits of mantissa cannot bring an exponent of this size back into
// range, so saturating at it keeps the value's overflow or underflow.
constexpr long exponent_limit = 100000;

// Whether the number overflows (true) or underflows (false), for a value that
// std::from_chars found out of range: decided by where its first significant
// digit stands.
bool overflows(const DecimalParts& parts) {
    const std::size_t first_int = parts.int_digits.find_first_not_of('0');
    if (first_int != std::string_view::npos)
        return static_cast<long>(parts.int_digits.size() - first_int) + parts.exponent > 0;
    const std::size_t first_frac = parts.frac_digits.find_first_not_of('0');
    return -static_cast<long>(first_frac) + parts.exponent > 0;
}

} // namespace

double decimal_from_text(std::string_view text, const NumberSettings& settings) {
    const auto invalid = [text] {
        return ConversionError("\"" + std::string(text) + "\" is an invalid float");
    };
    const char decimal = settings.decimal_separator;
    const char thousands = settings.thousands_separator;

    // Grouped digits are never accepted, and the separators are looked for in
    // the untrimmed text, so a blank thousands separator rejects padded text.
    if (thousands != decimal && text.find(thousands) != std::string_view::npos)
        throw invalid();
    if (decimal != '.' && text.find('.') != std::string_view::npos)
        throw invalid();

    std::string normal(text);
    if (decimal != '.') {
        if (const std::size_t at = normal.find(decimal); at != std::string::npos)
            normal[at] = '.';
    }
    const std::string_view s = trim_controls(normal);
    if (s.size() > max_text_bytes)
        throw invalid();

    DecimalParts parts;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        parts.negative = s[pos++] == '-';
    const std::string_view number = s.substr(pos);
    if (number.empty())
        throw invalid();
    if (equals_ignoring_case(number, "inf"))
        return parts.negative ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
    if (equals_ignoring_case(number, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    parts.int_digits = take_digits(s, pos);
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        parts.frac_digits = take_digits(s, pos);
    }
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        if (pos == s.size())
            throw invalid(); // "1e": an exponent mark with nothing after it
        bool negative_exponent = false;
        if (s[pos] == '+' || s[pos] == '-')
            negative_exponent = s[pos++] == '-';
        for (const char digit : take_digits(s, pos)) {
            if (parts.exponent < exponent_limit)
                parts.exponent = parts.exponent * 10 + (digit - '0');
        }
        if (negative_exponent)
            parts.exponent = -parts.exponent;
    }
    if (pos != s.size())
        throw invalid();

    // Rebuild it in the one form std::from_chars is given, which then does the
    // correctly rounded decimal-to-binary step.
    std::string plain;
    plain.reserve(s.size() + 16);
    if (parts.negative)
        plain += '-';
    plain += parts.int_digits.empty() ? std::string_view("0") : parts.int_digits;
    plain += '.';
    plain += parts.frac_digits.empty() ? std::string_view("0") : parts.frac_digits;
    plain += 'e';
    plain += std::to_string(parts.exponent);

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        const double magnitude = overflows(parts) ? std::numeric_limits<double>::infinity() : 0.0;
        return parts.negative ? -magnitude : magnitude;
    }
    if (error != std::errc() || end != plain.data() + plain.size())
        throw invalid(); // cannot happen for a text the grammar accepted
    return value;
}

std::int32_t integer_from_text(std::string_view text) {
    const auto invalid = [text] {
        return ConversionError("\"" + std::string(text) + "\" is an invalid integer");
    };
    if (text.size() > max_text_bytes)
        throw invalid();

    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    unsigned base = 10;
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        pos += 2;
    } else if (!rest.empty()) {
        switch (rest.front()) {
        case '$':
        case 'x':
        case 'X':
            base = 16;
            ++pos;
            break;
        case '&':
            base = 8;
            ++pos;
            break;
        case '%':
            base = 2;
            ++pos;
            break;
        default:
            break;
        }
    }

    // Decimal texts must fit a signed 64-bit number, the other bases an
    // unsigned one.
    const std::uint64_t limit = base != 10 ? std::numeric_limits<std::uint64_t>::max()
                                : negative ? std::uint64_t{1} << 63
                                           : (std::uint64_t{1} << 63) - 1;
    if (pos == text.size())
        throw invalid();
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        unsigned digit = base;
        if (is_digit(c))
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        if (digit >= base)
            throw invalid();
        if (value > (limit - digit) / base)
            throw invalid();
        value = value * base + digit;
    }
    if (negative)
        value = 0 - value;
    // The low 32 bits, read as a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace unitfund
