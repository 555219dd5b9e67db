// General, pound, currency and integer text of an arbitrary binary64 under
// arbitrary settings. Input: 8 bytes of the value; then the decimal
// separator, the thousands separator, the positive and the negative pattern
// (signed bytes, so numbers outside the patterns come too), one byte each;
// the rest is the currency symbol, any bytes at all.
//
// Every text must equal, byte for byte, the one that a second reading of the
// rules builds here: the 17 digits from printf rather than the texts'
// std::to_chars, the rounding as integer arithmetic on those digits rather
// than the texts' walk over them, and the currency layouts from their table
// rather than the texts' layout strings.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "fuzz/seeds.h"
#include "texts/amount_text.h"

namespace {

using unitfund::fuzzing::require_equal;

// |amount| correctly rounded to 17 significant digits, ties to even:
// mantissa x 10^(exponent - 16), the mantissa from 10^16 to 10^17 - 1.
struct Seventeen {
    std::uint64_t mantissa;
    int exponent; // of the first digit
};

Seventeen seventeen_of(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.16e", std::fabs(amount)); // "d.dddddddddddddddde+XX"
    std::uint64_t mantissa = 0;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
    return {mantissa, std::atoi(c + 1)};
}

constexpr std::uint64_t power_of_ten(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The 17 digits kept to `kept` significant ones: value x 10^(exponent - kept + 1),
// where `value` has `kept` digits, or one more after a carry. The kept part
// goes up by one when the dropped part is at least half a unit of the last
// kept place; with four or more digits dropped also when it falls short of
// the half by at most 20 units of the 17th digit, which is what a dropped
// "49...98x" or "49...99x" comes to: a binary64 stored just below a half.
std::uint64_t kept_digits(const Seventeen& d, int kept) {
    if (kept >= 17)
        return d.mantissa;
    if (kept < 0)
        return 0; // even the first dropped digit is a leading zero
    const std::uint64_t unit = power_of_ten(17 - kept); // of the last kept place
    const std::uint64_t half = unit / 2;
    const std::uint64_t dropped = d.mantissa % unit;
    const std::uint64_t threshold = 17 - kept >= 4 ? half - 20 : half;
    return d.mantissa / unit + (dropped >= threshold ? 1 : 0);
}

// Decimal digits without trailing zeros, and the exponent of the first one.
struct Digits {
    std::string text;
    int exponent;
};

Digits significant(std::uint64_t value, int exponent_of_last) {
    std::string text = std::to_string(value);
    const int exponent = exponent_of_last + static_cast<int>(text.size()) - 1;
    text.erase(text.find_last_not_of('0') + 1);
    return {text, exponent};
}

std::string expected_general(double amount, char decimal) {
    if (std::isnan(amount))
        return "Nan";
    if (std::isinf(amount))
        return amount > 0 ? "+Inf" : "-Inf";
    if (amount == 0)
        return "0";
    const Seventeen d = seventeen_of(amount);
    const Digits g = significant(kept_digits(d, 15), d.exponent - 14);
    const std::string sign = amount < 0 ? "-" : "";
    const int e = g.exponent;
    if (e >= -5 && e <= 14) {
        if (e < 0)
            return sign + "0" + decimal + std::string(static_cast<std::size_t>(-e - 1), '0') +
                   g.text;
        std::string whole = g.text.substr(0, std::min<std::size_t>(g.text.size(), e + 1));
        whole.resize(static_cast<std::size_t>(e + 1), '0');
        const std::string fraction = g.text.size() > static_cast<std::size_t>(e + 1)
                                         ? g.text.substr(static_cast<std::size_t>(e + 1))
                                         : "";
        return sign + whole + (fraction.empty() ? "" : decimal + fraction);
    }
    const std::string rest = g.text.size() > 1 ? decimal + g.text.substr(1) : "";
    return sign + g.text.front() + rest + "E" + (e < 0 ? "-" : "") + std::to_string(std::abs(e));
}

// The positive and negative currency formats, as their table lists them.
std::string positive_layout(int pattern, const std::string& cs, const std::string& s) {
    switch (pattern) {
    case 0:
        return cs + s;
    case 1:
        return s + cs;
    case 2:
        return cs + " " + s;
    case 3:
        return s + " " + cs;
    default:
        return s;
    }
}

std::string negative_layout(int pattern, const std::string& cs, const std::string& s) {
    switch (pattern) {
    case 0:
        return "(" + cs + s + ")";
    case 1:
        return "-" + cs + s;
    case 2:
        return cs + "-" + s;
    case 3:
        return cs + s + "-";
    case 4:
        return "(" + s + cs + ")";
    case 5:
        return "-" + s + cs;
    case 6:
        return s + "-" + cs;
    case 7:
        return s + cs + "-";
    case 8:
        return "-" + s + " " + cs;
    case 9:
        return "-" + cs + " " + s;
    case 10:
        return s + " " + cs + "-";
    case 11:
        return cs + " " + s + "-";
    case 12:
        return cs + " " + "-" + s;
    case 13:
        return s + "-" + " " + cs;
    case 14:
        return "(" + cs + " " + s + ")";
    case 15:
        return "(" + s + " " + cs + ")";
    default:
        return s;
    }
}

std::string expected_currency(double amount, const unitfund::NumberSettings& settings) {
    const std::string& cs = settings.currency_symbol;
    const int positive = settings.positive_currency_pattern;
    const int negative = settings.negative_currency_pattern;
    if (std::isnan(amount))
        return positive_layout(positive, cs, "Nan");
    if (std::isinf(amount))
        return amount > 0 ? positive_layout(positive, cs, "+Inf")
                          : negative_layout(negative, cs, "Inf");
    const Seventeen d = seventeen_of(amount);
    if (amount != 0 && d.exponent + 1 > 255) {
        // Two digits, then the exponent, which has three digits from 1E255 on.
        const Digits two = significant(kept_digits(d, 2), d.exponent - 1);
        const std::string s = std::string(1, two.text[0]) + settings.decimal_separator +
                              (two.text.size() > 1 ? two.text[1] : '0') + "E+" +
                              std::to_string(two.exponent);
        return amount < 0 ? negative_layout(negative, cs, s)
                          : positive_layout(positive, cs, " " + s);
    }
    const std::uint64_t whole = amount == 0 ? 0 : kept_digits(d, d.exponent + 1);
    if (whole == 0)
        return positive_layout(positive, cs, "0");
    // Past the 17th digit the integer part is written with zeros.
    const std::string digits =
        std::to_string(whole) +
        std::string(static_cast<std::size_t>(std::max(0, d.exponent - 16)), '0');
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            s += settings.thousands_separator;
        s += digits[i];
    }
    return amount < 0 ? negative_layout(negative, cs, s) : positive_layout(positive, cs, s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const unitfund::fuzzing::AmountSeed seed = unitfund::fuzzing::amount_seed(data, size);
    const double amount = seed.amount;
    const std::int32_t integer = seed.integer;
    const unitfund::NumberSettings& settings = seed.settings;

    const std::string general = expected_general(amount, settings.decimal_separator);
    require_equal(unitfund::general_text(amount, settings), general,
                  "general text: 15 digits, halves up, fixed from 1E-5 to 1E14");
    require_equal(unitfund::pound_text(amount, settings), "\u00a3" + general,
                  "pound text: the fixed sign before the general text");
    require_equal(unitfund::currency_text(amount, settings), expected_currency(amount, settings),
                  "currency text: whole units, grouped, in the pattern drawn");
    require_equal(unitfund::integer_text(integer), std::to_string(integer),
                  "integer text: the plain decimal digits");
    return 0;
}
