/*
 * Turns doubles into display text by way of DecimalDigits: seventeen_digits gives an amount's
 * digits and the power of ten of its first digit, round_to_digits cuts them to a count of
 * significant digits, and the helpers lay those digits out as fixed, scientific, grouped or
 * currency text with the separators and pattern numbers of NumberSettings. general_text keeps 15
 * significant digits and switches to scientific form outside a range of exponents. The currency
 * functions round to 0 or 2 places and place the digits in the positive or negative currency
 * layout. fixed_decimals_text and percent_text keep a set number of decimals, falling back to
 * general_text for non-finite or very long amounts.
 */
#include "texts/amount_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "texts/currency_patterns.h"
#include "texts/decimal_digits.h"

namespace unitfund {

namespace {

// 15 significant digits, written in fixed form for exponents -5 to 14: 0.00001 reads "0.00001",
// but 0.000001 reads "1E-6" and 1e15 reads "1E15".
constexpr int general_digits = 15;
constexpr int lowest_fixed_exponent = -5;
constexpr int highest_fixed_exponent = 14;
// Integer parts longer than this are written in the short scientific form.
constexpr int longest_integer_part = 255;

// With exponent 1 and digits "12345", the integer part is "12" and the fraction "345", giving
// "12.345"; with exponent -3 and digits "25", two zeros precede the digits, giving "0.0025". The
// loop reads every position up to the exponent, including positions past the stored digits (1200
// is digits "12", exponent 3).
std::string fixed_text(const DecimalDigits& value, char decimal_separator) {
    std::string integer_part;
    std::string fraction;
    if (value.exponent >= 0) {
        for (int position = 0; position <= value.exponent; ++position) {
            integer_part.push_back(value.digit_at(position));
        }
        if (static_cast<int>(value.digits.size()) > value.exponent + 1) {
            fraction = value.digits.substr(static_cast<std::size_t>(value.exponent + 1));
        }
    } else {
        integer_part = "0";
        fraction = std::string(static_cast<std::size_t>(-value.exponent - 1), '0') + value.digits;
    }
    // The digits hold no trailing zeros, so neither does the fraction.
    return fraction.empty() ? integer_part : integer_part + decimal_separator + fraction;
}

// Digits "123" with exponent 20 give "1.23E20"; integer_text writes a negative exponent with its
// "-" and a positive one with no sign.
std::string scientific_text(const DecimalDigits& value, char decimal_separator) {
    std::string text(1, value.digits.front());
    if (value.digits.size() > 1) {
        text += decimal_separator;
        text += value.digits.substr(1);
    }
    return text + 'E' + integer_text(value.exponent);
}

// A separator goes before each digit whose remaining count is a multiple of three: "1234567"
// becomes "1,234,567", and three digits or fewer stay ungrouped.
std::string grouped(const std::string& digits, char thousands_separator) {
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += thousands_separator;
        }
        text += digits[i];
    }
    return text;
}

// "d.dE+ddd" from the first two digits. Only amounts of 1E255 and more come
// here, so the exponent always has three digits and a "+".
std::string short_integer_text(const DecimalDigits& amount, char decimal_separator) {
    // The text is built from the value after rounding, so a carry such as 9.96E300 to two digits
    // shows up in the exponent.
    const DecimalDigits two = round_to_digits(amount, 2);
    const std::string text{two.digit_at(0), decimal_separator, two.digit_at(1), 'E', '+'};
    return text + integer_text(two.exponent);
}

// Each 'C' in the layout becomes the symbol, each 'S' the digits, and every other character is
// copied; layout "-CS" with "£" and "1" gives "-£1".
std::string laid_out(std::string_view layout, std::string_view symbol, std::string_view digits) {
    std::string text;
    for (const char c : layout) {
        if (c == 'C') {
            text += symbol;
        } else if (c == 'S') {
            text += digits;
        } else {
            text += c;
        }
    }
    return text;
}

// The digits in the layout that `pattern` numbers; a number with no layout
// gives the digits alone.
template <std::size_t count>
std::string in_pattern(const std::array<std::string_view, count>& layouts, int pattern,
                       std::string_view symbol, std::string_view digits) {
    if (pattern < 0 || pattern >= static_cast<int>(count)) {
        return std::string(digits);
    }
    return laid_out(layouts[static_cast<std::size_t>(pattern)], symbol, digits);
}

std::string in_positive_pattern(std::string_view digits, const NumberSettings& settings) {
    return in_pattern(positive_currency_layouts, settings.positive_currency_pattern,
                      settings.currency_symbol, digits);
}

std::string in_negative_pattern(std::string_view digits, const NumberSettings& settings) {
    return in_pattern(negative_currency_layouts, settings.negative_currency_pattern,
                      settings.currency_symbol, digits);
}

// The amount kept to `places` decimals.
DecimalDigits rounded_to_places(const DecimalDigits& exact, int places) {
    // Places become significant digits counted from the first digit: 1234.567 has exponent 3, so 2
    // places keep 3 + 1 + 2 = 6 digits, 1234.57.
    return round_to_digits(exact, exact.exponent + 1 + places);
}

// The integer digits of a rounded amount, "0" when it has none, grouped in
// threes by the thousands separator when there is one (any character, NUL
// included), and then `places` decimals after the separator.
std::string places_text(const DecimalDigits& rounded, int places, char decimal_separator,
                        std::optional<char> thousands_separator = std::nullopt) {
    // A rounded amount below one has a negative exponent, so the loop adds nothing and the integer
    // part becomes "0"; decimals are read at the positions just past the exponent.
    std::string integer_part;
    for (int position = 0; position <= rounded.exponent; ++position) {
        integer_part += rounded.digit_at(position);
    }
    if (integer_part.empty()) {
        integer_part += '0';
    }
    std::string text =
        thousands_separator ? grouped(integer_part, *thousands_separator) : integer_part;
    if (places > 0) {
        text += decimal_separator;
        for (int place = 1; place <= places; ++place) {
            text += rounded.digit_at(rounded.exponent + place);
        }
    }
    return text;
}

// Currency text with `places` decimals.
std::string currency_text_in_places(double amount, int places, const NumberSettings& settings) {
    // NaN and infinities go through the layouts as words; negative infinity uses the negative
    // layout with "Inf", so its sign comes only from that layout.
    if (std::isnan(amount)) {
        return in_positive_pattern("Nan", settings);
    }
    if (std::isinf(amount)) {
        return amount > 0 ? in_positive_pattern("+Inf", settings)
                          : in_negative_pattern("Inf", settings);
    }
    const DecimalDigits exact = seventeen_digits(amount);
    const bool negative = std::signbit(amount);
    // exponent + 1 counts the integer digits, so from 1E255 on the amount is shortened rather than
    // written with hundreds of digits.
    if (exact.exponent + 1 > longest_integer_part) {
        const std::string digits = short_integer_text(exact, settings.decimal_separator);
        // Only positive amounts get a space before the short form.
        return negative ? in_negative_pattern(digits, settings)
                        : in_positive_pattern(" " + digits, settings);
    }
    // For 1529.3 with 0 places: exponent 3 keeps four digits, 1529, grouped as "1,529", then set
    // in the positive layout with the currency symbol.
    const DecimalDigits rounded = rounded_to_places(exact, places);
    const std::string text =
        places_text(rounded, places, settings.decimal_separator, settings.thousands_separator);
    // A negative amount that rounds to zero reads as positive.
    return negative && !rounded.is_zero() ? in_negative_pattern(text, settings)
                                          : in_positive_pattern(text, settings);
}

} // namespace

// -0.0 compares equal to 0.0, so it also gives "0"; the fixed-or-scientific choice uses the
// exponent after rounding to 15 digits, which a carry can raise.
std::string general_text(double amount, const NumberSettings& settings) {
    if (std::isnan(amount)) {
        return "Nan";
    }
    if (std::isinf(amount)) {
        return amount > 0 ? "+Inf" : "-Inf";
    }
    if (amount == 0.0) {
        return "0";
    }
    const DecimalDigits value = round_to_digits(seventeen_digits(amount), general_digits);
    const std::string sign = amount < 0 ? "-" : "";
    if (value.exponent >= lowest_fixed_exponent && value.exponent <= highest_fixed_exponent) {
        return sign + fixed_text(value, settings.decimal_separator);
    }
    return sign + scientific_text(value, settings.decimal_separator);
}

// The pound sign is always prefixed to general_text's output, whatever the settings' symbol and
// patterns, so -5 reads "£-5".
std::string pound_text(double amount, const NumberSettings& settings) {
    return "\u00a3" + general_text(amount, settings);
}

std::string currency_text(double amount, const NumberSettings& settings) {
    return currency_text_in_places(amount, 0, settings);
}

// Takes digits already written and only adds the symbol and sign of the chosen layout.
std::string in_currency_layout(std::string_view digits, bool negative,
                               const NumberSettings& settings) {
    return negative ? in_negative_pattern(digits, settings) : in_positive_pattern(digits, settings);
}

std::string currency_penny_text(double amount, const NumberSettings& settings) {
    return currency_text_in_places(amount, 2, settings);
}

// No thousands separator is passed, so the integer part is never grouped; an integer part longer
// than 15 digits, or a non-finite amount, is handed to general_text.
std::string fixed_decimals_text(double amount, int decimals, const NumberSettings& settings) {
    if (!std::isfinite(amount)) {
        return general_text(amount, settings);
    }
    const DecimalDigits exact = seventeen_digits(amount);
    const DecimalDigits rounded = rounded_to_places(exact, decimals);
    if (rounded.exponent + 1 > general_digits) {
        return general_text(amount, settings);
    }
    std::string text = places_text(rounded, decimals, settings.decimal_separator);
    // A minus sign is added only when something non-zero remains, so -0.001 with 2 decimals reads
    // "0.00".
    if (std::signbit(amount) && !rounded.is_zero())
        text.insert(text.begin(), '-');
    return text;
}

std::string percent_text(double ratio, const NumberSettings& settings) {
    // 0.125 becomes 12.5 and then "12.50", followed by a no-break space and "%".
    return fixed_decimals_text(100 * ratio, 2, settings) + "\u00a0%";
}

std::string integer_text(std::int32_t value) {
    std::string text(12, '\0'); // "-2147483648" and room to spare
    // to_chars returns the end of what it wrote, which sets the final length.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

} // namespace unitfund
