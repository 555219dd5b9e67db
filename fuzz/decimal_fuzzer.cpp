// The decimal conversion of an assumption box under settings drawn from the
// input: byte 0 picks the decimal separator, byte 1 the thousands separator,
// the rest is the text. Every text must be accepted or rejected exactly as a
// second, independent reading says, and an accepted one must convert to what
// std::from_chars gives for that reading's normalised form.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "fuzz/seeds.h"
#include "model/conversions.h"
#include "model/errors.h"

namespace {

using unitfund::fuzzing::require;

// The accepted grammar, written as a pattern rather than the conversion's
// hand-written scanner: an optional sign, then "Inf"/"Nan" in any case, or
// digits with at most one point and an optional exponent.
const std::regex& number_pattern() {
    static const std::regex pattern(
        R"(([+-]?)(?:(inf|nan)|([0-9]*)(?:\.([0-9]*))?(?:([eE])([+-]?)([0-9]*))?))",
        std::regex::icase | std::regex::optimize);
    return pattern;
}

// The value the text must convert to, or nothing when it must be rejected.
std::optional<double> expected_value(std::string text, char decimal, char thousands) {
    if (thousands != decimal && text.find(thousands) != std::string::npos)
        return std::nullopt;
    if (decimal != '.') {
        if (text.find('.') != std::string::npos)
            return std::nullopt;
        if (const auto at = text.find(decimal); at != std::string::npos)
            text[at] = '.';
    }
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    const std::string trimmed = text.substr(begin, end - begin);
    if (trimmed.size() > 255)
        return std::nullopt;

    std::smatch m;
    if (!std::regex_match(trimmed, m, number_pattern()))
        return std::nullopt;
    const bool negative = m[1] == "-";
    if (m[2].matched) {
        if (m[2].str()[0] == 'n' || m[2].str()[0] == 'N')
            return std::nan("");
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // A sign alone, and an exponent mark with nothing at all after it, are
    // not numbers; a sign with no digits after the mark is exponent 0.
    if (m[0].length() == m[1].length())
        return std::nullopt;
    if (m[5].matched && m[6].length() == 0 && m[7].length() == 0)
        return std::nullopt;

    // ["-"] digits "." digits "e" exponent (from_chars takes no "+"), with any
    // exponent beyond six digits cut to 999999: no 255-digit mantissa brings
    // that back in range.
    std::string exponent = m[7].str();
    exponent.erase(0, exponent.find_first_not_of('0'));
    if (exponent.size() > 6)
        exponent = "999999";
    const std::string normal =
        std::string(negative ? "-" : "") + (m[3].length() ? m[3].str() : "0") + "." +
        (m[4].length() ? m[4].str() : "0") + "e" + m[6].str() + (exponent.empty() ? "0" : exponent);
    double value = 0;
    const auto [ptr, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    require(ptr == normal.data() + normal.size(), "from_chars reads the whole normal form");
    if (error == std::errc::result_out_of_range) {
        // from_chars reports instead of rounding; strtod rounds out-of-range
        // values to the infinity or zero the conversion must give.
        value = std::strtod(normal.c_str(), nullptr);
        require(std::isinf(value) || value == 0, "out of range is infinite or zero");
    }
    return value;
}

bool same_value(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<unitfund::fuzzing::DecimalSeed> seed =
        unitfund::fuzzing::decimal_seed(data, size);
    if (!seed)
        return 0;
    const unitfund::NumberSettings& settings = seed->settings;
    const std::string& text = seed->text;

    const std::optional<double> expected =
        expected_value(text, settings.decimal_separator, settings.thousands_separator);
    try {
        const double value = unitfund::decimal_from_text(text, settings);
        require(expected.has_value(), "an accepted text is a number");
        require(same_value(value, *expected), "the value is the normal form's value");
    } catch (const unitfund::ConversionError& error) {
        require(!expected.has_value(), "a rejected text is not a number");
        require(error.message() == "\"" + text + "\" is an invalid float",
                "the message quotes the whole text");
    }
    return 0;
}
