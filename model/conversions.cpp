#include "model/conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "model/errors.h"
#include "model/number_chars.h"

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
        return ConversionError(Fault::InvalidFloat,
                               "\"" + std::string(text) + "\" is an invalid float");
    };
    const char decimal = settings.decimal_separator;
    const char thousands = settings.thousands_separator;

    // Grouped digits are never accepted, and the separators are looked for in
    // the untrimmed text, so a blank thousands separator rejects padded text.
    if (thousands != decimal && text.find(thousands) != std::string_view::npos)
        throw invalid();
    if (decimal != '.' && text.find('.') != std::string_view::npos)
        throw invalid();

    // The first decimal separator stands for the point; it is replaced before
    // the blanks are trimmed, so even a blank separator is never trimmed.
    const std::size_t point_at = decimal == '.' ? std::string_view::npos : text.find(decimal);
    const auto is_blank = [&](std::size_t i) {
        return i != point_at && static_cast<unsigned char>(text[i]) <= 32;
    };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_blank(first))
        ++first;
    while (last > first && is_blank(last - 1))
        --last;
    if (last - first > max_text_bytes)
        throw invalid();
    // Only a separator other than "." needs a copy with the point put in.
    std::array<char, max_text_bytes> with_point;
    std::string_view s = text.substr(first, last - first);
    if (decimal != '.' && point_at != std::string_view::npos) {
        std::copy(s.begin(), s.end(), with_point.begin());
        with_point[point_at - first] = '.';
        s = std::string_view(with_point.data(), s.size());
    }

    DecimalParts parts;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        parts.negative = s[pos++] == '-';
    const std::string_view number = s.substr(pos);
    if (number.empty())
        throw invalid();
    if (number.size() == 3 && !is_digit(number.front())) {
        if (equals_ignoring_case(number, "inf"))
            return parts.negative ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
        if (equals_ignoring_case(number, "nan"))
            return std::numeric_limits<double>::quiet_NaN();
    }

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

    const auto out_of_range = [&parts] {
        const double magnitude = overflows(parts) ? std::numeric_limits<double>::infinity() : 0.0;
        return parts.negative ? -magnitude : magnitude;
    };

    // double_from_chars does the correctly rounded decimal-to-binary step. Most
    // texts are already in a form it reads whole once a "+" is dropped.
    const std::string_view unsigned_text = s.substr(s.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [read_to, read_error] =
        double_from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), value);
    if (read_error == std::errc::result_out_of_range)
        return out_of_range();
    if (read_error == std::errc() && read_to == unsigned_text.data() + unsigned_text.size())
        return value;

    // The others ("5.", ".", "E5", "1e+") are rebuilt as [-]digits.digits e
    // exponent, with a 0 for missing digits.
    std::array<char, max_text_bytes + 16> plain;
    char* out = plain.data();
    const auto append = [&out](std::string_view piece) {
        out = std::copy(piece.begin(), piece.end(), out);
    };
    if (parts.negative)
        append("-");
    append(parts.int_digits.empty() ? std::string_view("0") : parts.int_digits);
    append(".");
    append(parts.frac_digits.empty() ? std::string_view("0") : parts.frac_digits);
    append("e");
    out = std::to_chars(out, plain.data() + plain.size(), parts.exponent).ptr;

    const auto [end, error] = double_from_chars(plain.data(), out, value);
    if (error == std::errc::result_out_of_range)
        return out_of_range();
    if (error != std::errc() || end != out)
        throw invalid(); // cannot happen for a text the grammar accepted
    return value;
}

std::int32_t integer_from_text(std::string_view text) {
    const auto invalid = [text] {
        return ConversionError(Fault::InvalidInteger,
                               "\"" + std::string(text) + "\" is an invalid integer");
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

    // The digits of the base, and nothing else, to the end of the text.
    // Decimal texts must fit a signed 64-bit number, the other bases an
    // unsigned one.
    const std::uint64_t limit = base != 10 ? std::numeric_limits<std::uint64_t>::max()
                                : negative ? std::uint64_t{1} << 63
                                           : (std::uint64_t{1} << 63) - 1;
    const std::string_view digits = text.substr(pos);
    std::uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, int(base));
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > limit)
        throw invalid();
    if (negative)
        value = 0 - value;
    // The low 32 bits, read as a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace unitfund
