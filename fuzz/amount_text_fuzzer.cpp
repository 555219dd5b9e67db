// General, pound, currency and integer text of an arbitrary binary64 under
// arbitrary settings. Input: 8 bytes of the value; then the decimal
// separator, the thousands separator, the positive and the negative pattern
// (signed bytes, so numbers outside the patterns come too), one byte each;
// the rest is the currency symbol, any bytes at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "fuzz/separators.h"
#include "texts/amount_text.h"

namespace {

using unitfund::fuzzing::require;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a text written with `decimal` as its decimal separator, wider than
// binary64 so that the comparison itself rounds nothing that matters.
long double read_back(std::string text, char decimal) {
    for (char& c : text)
        if (c == decimal)
            c = '.';
    return std::strtold(text.c_str(), nullptr);
}

// General text: the shape of fixed or scientific notation, at most 15
// significant digits, no thousands separator, and read back within half a
// unit of its 15th digit (plus the 17-digit rounding that comes first).
void check_general(double amount, const unitfund::NumberSettings& settings) {
    const std::string text = unitfund::general_text(amount, settings);
    require(unitfund::pound_text(amount, settings) == "\u00a3" + text,
            "pound text is the sign and the general text");
    if (std::isnan(amount)) {
        require(text == "Nan", "not-a-number reads Nan");
        return;
    }
    if (std::isinf(amount)) {
        require(text == (amount > 0 ? "+Inf" : "-Inf"), "infinities read +Inf and -Inf");
        return;
    }
    if (amount == 0) {
        require(text == "0", "zero of either sign reads 0");
        return;
    }
    const char decimal = settings.decimal_separator;
    const char thousands = settings.thousands_separator;
    if (thousands != decimal && !is_digit(thousands) && thousands != '-' && thousands != 'E')
        require(text.find(thousands) == std::string::npos, "no thousands separator");

    std::string_view rest = text;
    require(rest.starts_with('-') == (amount < 0), "a minus exactly for a negative amount");
    if (amount < 0)
        rest.remove_prefix(1);
    const auto digits_at_front = [&rest] {
        std::size_t n = 0;
        while (n < rest.size() && is_digit(rest[n]))
            ++n;
        const std::string_view digits = rest.substr(0, n);
        rest.remove_prefix(n);
        return digits;
    };
    const std::string_view integer_part = digits_at_front();
    std::string_view fraction;
    if (rest.starts_with(decimal)) {
        rest.remove_prefix(1);
        fraction = digits_at_front();
        require(!fraction.empty() && fraction.back() != '0', "no trailing zeros or bare point");
    }
    require(!integer_part.empty(), "digits before the point");
    int exponent = 0; // of the text's first significant digit
    if (rest.starts_with('E')) {
        rest.remove_prefix(1);
        const bool negative = rest.starts_with('-');
        if (negative)
            rest.remove_prefix(1);
        const std::string_view written = digits_at_front();
        require(!written.empty() && written.front() != '0', "an exponent without leading zeros");
        require(integer_part.size() == 1 && integer_part != "0", "one digit before the point");
        exponent = std::atoi(std::string(written).c_str()) * (negative ? -1 : 1);
        require(exponent < -5 || exponent > 14, "scientific only outside -5 to 14");
    } else {
        require(integer_part.size() == 1 || integer_part.front() != '0', "no leading zeros");
        if (integer_part != "0") {
            exponent = static_cast<int>(integer_part.size()) - 1;
        } else {
            const std::size_t zeros = fraction.find_first_not_of('0');
            exponent = -static_cast<int>(zeros) - 1;
        }
        require(exponent >= -5 && exponent <= 14, "fixed only from -5 to 14");
    }
    require(rest.empty(), "nothing after the number");
    std::size_t significant = integer_part.size() + fraction.size();
    if (integer_part == "0")
        significant = fraction.size() - fraction.find_first_not_of('0');
    require(significant <= 15, "at most 15 significant digits");

    const long double error = std::fabs(read_back(text, decimal) - amount);
    require(error <= 0.51L * std::pow(10.0L, exponent - 14), "agrees to 15 significant digits");
}

// The currency symbol without the characters that the check below reads as
// digits, separators, signs or blanks, so that removing it leaves S.
std::string plain_symbol(std::string symbol, char thousands) {
    std::erase_if(symbol, [thousands](char c) {
        return is_digit(c) || c == thousands ||
               std::string_view("-() ").find(c) != std::string_view::npos;
    });
    return symbol;
}

// Currency text: S grouped in threes, a sign exactly for a negative amount
// that does not round to zero, and S read back within a half of the amount
// (the 17-digit rounding may lift a stored x.498 to the half, so 0.51) or,
// past 17 digits, within half a unit of the 17th.
void check_currency(double amount, unitfund::NumberSettings settings) {
    const std::string raw = unitfund::currency_text(amount, settings);
    if (std::isnan(amount) || std::isinf(amount)) {
        require(raw.find(std::isnan(amount) ? "Nan" : "Inf") != std::string::npos,
                "Nan and Inf are named");
        return;
    }
    if (is_digit(settings.thousands_separator))
        settings.thousands_separator = ',';
    settings.currency_symbol = plain_symbol(settings.currency_symbol, settings.thousands_separator);
    const std::string text = unitfund::currency_text(amount, settings);
    if (std::fabs(amount) >= 1e255)
        return; // the short scientific form

    const std::size_t first = text.find_first_of("0123456789");
    const std::size_t last = text.find_last_of("0123456789");
    require(first != std::string::npos, "currency text holds digits");
    const std::string_view grouped = std::string_view(text).substr(first, last - first + 1);
    std::string digits;
    for (std::size_t i = 0; i < grouped.size(); ++i) {
        const bool separator_place = (grouped.size() - i) % 4 == 0;
        require(separator_place ? grouped[i] == settings.thousands_separator : is_digit(grouped[i]),
                "digits grouped in threes");
        if (!separator_place)
            digits += grouped[i];
    }
    require(digits.size() == 1 || digits.front() != '0', "no leading zeros");

    std::string outside = text.substr(0, first) + text.substr(last + 1);
    const std::string& symbol = settings.currency_symbol;
    if (!symbol.empty())
        if (const auto at = outside.find(symbol); at != std::string::npos)
            outside.erase(at, symbol.size());
    std::erase(outside, ' ');
    const bool rounds_to_zero = digits == "0";
    const int negative_pattern = settings.negative_currency_pattern;
    const bool signed_text =
        amount < 0 && !rounds_to_zero && negative_pattern >= 0 && negative_pattern <= 15;
    if (signed_text)
        require(outside == "-" || outside == "()", "a negative amount carries one sign");
    else
        require(outside.empty(), "no sign otherwise");

    const long double error = std::fabs(std::strtold(digits.c_str(), nullptr) - std::fabs(amount));
    const int exponent = static_cast<int>(digits.size()) - 1;
    require(error <= std::max(0.51L, 0.51L * std::pow(10.0L, exponent - 16)),
            "S is the amount in whole units");
}

void check_integer(std::int32_t value) {
    const std::string text = unitfund::integer_text(value);
    require(text == std::to_string(value), "integer text is the plain decimal digits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 12> head{};
    std::memcpy(head.data(), data, std::min(size, head.size()));
    double amount = 0;
    std::memcpy(&amount, head.data(), sizeof amount);
    std::int32_t integer = 0;
    std::memcpy(&integer, head.data(), sizeof integer);

    unitfund::NumberSettings settings;
    settings.decimal_separator = unitfund::fuzzing::decimal_separator_from(head[8]);
    settings.thousands_separator = unitfund::fuzzing::thousands_separator_from(head[9]);
    settings.positive_currency_pattern = static_cast<std::int8_t>(head[10]);
    settings.negative_currency_pattern = static_cast<std::int8_t>(head[11]);
    if (size > head.size())
        settings.currency_symbol.assign(reinterpret_cast<const char*>(data) + head.size(),
                                        size - head.size());

    check_general(amount, settings);
    check_currency(amount, settings);
    check_integer(integer);
    return 0;
}
