/*
 * Tests decimal_from_text and integer_from_text. These read typed numbers under the chosen decimal
 * and thousands separators, and throw ConversionError quoting the whole text when they refuse it.
 * Accepted decimals are compared through same_value, so -0 and NaN are checked exactly; refused
 * texts have their message checked. The decimal suites cover missing digits, blanks, results and
 * exponents far outside the double range, infinity and NaN words, and other separators. The
 * integer suites cover base prefixes, keeping the low 32 bits of a 64-bit value, and refusals.
 */
#include "model/conversions.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "model/errors.h"
#include "support/case_names.h"

namespace unitfund {
namespace {

const NumberSettings point_comma{}; // "." and ","
const NumberSettings comma_point{.decimal_separator = ',', .thousands_separator = '.'};
// With a blank as thousands separator, even surrounding blanks are refused, as the Separators
// suite shows.
const NumberSettings point_blank{.decimal_separator = '.', .thousands_separator = ' '};
// With both separators the same, a point reads as the decimal point.
const NumberSettings same_separators{.decimal_separator = '.', .thousands_separator = '.'};
// A blank decimal point, read by the BlankDecimal suite.
const NumberSettings blank_point{.decimal_separator = ' ', .thousands_separator = ','};

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct DecimalCase {
    const NumberSettings* settings;
    std::string text;
    double value = 0; // what an accepted text reads as
};
// The text, and the separators when they are not the default "." and ",".
void PrintTo(const DecimalCase& c, std::ostream* os) {
    *os << testing_support::quoted(c.text);
    if (*c.settings != point_comma)
        *os << " with decimal '" << c.settings->decimal_separator << "' thousands '"
            << c.settings->thousands_separator << "'";
}

// Same value, telling -0 from +0 and accepting any NaN for a NaN.
::testing::AssertionResult same_value(double expected, double actual) {
    if (std::isnan(expected) ? std::isnan(actual)
                             : expected == actual && std::signbit(expected) == std::signbit(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

class AcceptedDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(AcceptedDecimal, ReadsAsValue) {
    const DecimalCase& c = GetParam();
    EXPECT_TRUE(same_value(c.value, decimal_from_text(c.text, *c.settings)))
        << '"' << c.text << '"';
}

// Leading zeros and a plus sign are accepted. 0.1 and 2.675 must read as exactly the double the
// C++ literal gives.
INSTANTIATE_TEST_SUITE_P(PlainNumbers, AcceptedDecimal,
                         ::testing::Values(DecimalCase{&point_comma, "1000", 1000},
                                           DecimalCase{&point_comma, "0.5", 0.5},
                                           DecimalCase{&point_comma, "60.7", 60.7},
                                           DecimalCase{&point_comma, "-5", -5},
                                           DecimalCase{&point_comma, "+5", 5},
                                           DecimalCase{&point_comma, "007", 7},
                                           DecimalCase{&point_comma, "0.1", 0.1},
                                           DecimalCase{&point_comma, "2.675", 2.675}));

// Missing digits on either side of the point, or after a signed exponent mark, count as zero: "."
// reads 0, "-." reads -0, "E5" reads 0 and "1e+" reads 1. A bare "1e" or "E" is still refused, as
// in Malformed.
INSTANTIATE_TEST_SUITE_P(
    MissingDigits, AcceptedDecimal,
    ::testing::Values(DecimalCase{&point_comma, "5.", 5}, DecimalCase{&point_comma, ".5", 0.5},
                      DecimalCase{&point_comma, ".", 0}, DecimalCase{&point_comma, "E5", 0},
                      DecimalCase{&point_comma, "-.", -0.0}, DecimalCase{&point_comma, "-0", -0.0},
                      DecimalCase{&point_comma, "1e+", 1}, DecimalCase{&point_comma, "1E-", 1},
                      DecimalCase{&point_comma, "2.5e1", 25},
                      DecimalCase{&point_comma, "5E-1", 0.5}));

// Spaces, tabs, line ends and other control characters up to 0x1f are trimmed from both ends, a
// NUL included. The NUL case builds its string with an explicit length of 3 so the embedded zero
// is kept.
INSTANTIATE_TEST_SUITE_P(Blanks, AcceptedDecimal,
                         ::testing::Values(DecimalCase{&point_comma, " 1000 ", 1000},
                                           DecimalCase{&point_comma, "\t60.7\r\n", 60.7},
                                           DecimalCase{&point_comma,
                                                       std::string("\0"
                                                                   "7\x1f",
                                                                   3),
                                                       7},
                                           DecimalCase{&same_separators, " 1.5 ", 1.5}));

// Values beyond the double range become a signed infinity or signed zero, never an error, and
// 4e-324 rounds to the smallest subnormal. The last two straddle the rounding point above the
// largest double: ...8158e308 rounds down to it, and ...8159e308 rounds up to infinity.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, AcceptedDecimal,
    ::testing::Values(DecimalCase{&point_comma, "1e400", inf},
                      DecimalCase{&point_comma, "-1e400", -inf},
                      DecimalCase{&point_comma, "1e-400", 0},
                      DecimalCase{&point_comma, "-1e-400", -0.0},
                      DecimalCase{&point_comma, "4e-324", 4.9406564584124654e-324},
                      DecimalCase{&point_comma, "0.0001e99999999999999999999", inf},
                      DecimalCase{&point_comma, "1000e-99999999999999999999", 0},
                      DecimalCase{&point_comma, "0e999999", 0},
                      DecimalCase{&point_comma, "1.7976931348623158e308", 1.7976931348623157e308},
                      DecimalCase{&point_comma, "1.7976931348623159e308", inf}));

// Runs of zeros for building the long texts below.
std::string zeros(std::size_t count) {
    return std::string(count, '0');
}

// The exponent's digits are read until its magnitude reaches 100000 and
// ignored after that. Out of range, that exponent plus the place of the
// first significant digit tells an overflow from an underflow.
INSTANTIATE_TEST_SUITE_P(
    ExponentCap, AcceptedDecimal,
    ::testing::Values(
        DecimalCase{&point_comma, "1e99999", inf}, DecimalCase{&point_comma, "1e100000", inf},
        DecimalCase{&point_comma, "1e100001", inf}, DecimalCase{&point_comma, "1e999999", inf},
        DecimalCase{&point_comma, "1e1000000", inf}, DecimalCase{&point_comma, "-1e-99999", -0.0},
        DecimalCase{&point_comma, "1e-100000", 0}, DecimalCase{&point_comma, "1e-1000000", 0},
        DecimalCase{&point_comma, "0." + zeros(240) + "1e100000", inf},
        DecimalCase{&point_comma, "1" + zeros(240) + "e-100000", 0},
        // Leading zeros of the exponent add nothing to it.
        DecimalCase{&point_comma, "1e" + zeros(250) + "308", 1e308},
        DecimalCase{&point_comma, "1e-" + zeros(240) + "400", 0},
        DecimalCase{&point_comma, "." + zeros(120) + "1e" + zeros(120) + "500", inf}));

// Zeros after the point, or digits before it, move an exponent far outside
// the range of doubles back by up to some 250 places: an exponent held at
// 248 or less would read the longest of these the wrong way.
INSTANTIATE_TEST_SUITE_P(
    ExponentMovedByDigits, AcceptedDecimal,
    ::testing::Values(
        DecimalCase{&point_comma, "0." + zeros(240) + "1e4000", inf},  // 1e3759
        DecimalCase{&point_comma, "0." + zeros(240) + "1e549", 1e308}, // 1e-241 x 1e549
        DecimalCase{&point_comma, "0." + zeros(240) + "1e550", inf},   // 1e309
        DecimalCase{&point_comma, "." + zeros(248) + "1e300", 1e51},
        DecimalCase{&point_comma, "." + zeros(247) + "1e+350", 1e102},
        // The most zeros a text with a four-digit exponent holds: 1e2231.
        DecimalCase{&point_comma, "." + zeros(248) + "1e2480", inf},
        DecimalCase{&point_comma, "-." + zeros(247) + "1e2470", -inf},
        DecimalCase{&comma_point, "," + zeros(248) + "1e2480", inf},
        // 249 digits before the point: 1e-2232, 1e-312 and just under 1e-311.
        DecimalCase{&point_comma, "1" + zeros(248) + "e-2480", 0},
        DecimalCase{&point_comma, "1" + zeros(248) + "e-560", 1e-312},
        DecimalCase{&point_comma, std::string(249, '9') + "e-560", 1e-311},
        DecimalCase{&point_comma, "0." + zeros(200) + "123456789e-100", 1.23456789e-301},
        DecimalCase{&point_comma, zeros(240) + "5e-324", 4.9406564584124654e-324}));

// inf and nan are read in any letter case, with an optional sign and surrounding blanks. The sign
// of a NaN goes unchecked because same_value accepts any NaN.
INSTANTIATE_TEST_SUITE_P(InfinityAndNan, AcceptedDecimal,
                         ::testing::Values(DecimalCase{&point_comma, "inf", inf},
                                           DecimalCase{&point_comma, "-INF", -inf},
                                           DecimalCase{&point_comma, "+iNf", inf},
                                           DecimalCase{&point_comma, "NaN", nan},
                                           DecimalCase{&point_comma, " -nan ", nan}));

// With the separators swapped, a comma is the decimal point and the exponent still applies, so
// -1,5e3 reads -1500.
INSTANTIATE_TEST_SUITE_P(CommaDecimal, AcceptedDecimal,
                         ::testing::Values(DecimalCase{&comma_point, "0,5", 0.5},
                                           DecimalCase{&comma_point, "1000", 1000},
                                           DecimalCase{&comma_point, ",5", 0.5},
                                           DecimalCase{&comma_point, "-1,5e3", -1500}));

// A blank decimal separator stands for the point before anything is trimmed.
INSTANTIATE_TEST_SUITE_P(BlankDecimal, AcceptedDecimal,
                         ::testing::Values(DecimalCase{&blank_point, "1 5", 1.5},
                                           DecimalCase{&blank_point, " 5 ", 0.5}));

// A text at the length limit still reads; ties go to even.
TEST(DecimalConversion, LongestTextAndRoundingTies) {
    // A text of 255 characters is accepted; 256 is refused, as in NotTrimmed.
    EXPECT_EQ(decimal_from_text(std::string(255, '1'), point_comma), 1.1111111111111111e254);
    // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2 and rounds to the even one, 2^53. 2^53 + 3
    // rounds up to 2^53 + 4.
    EXPECT_EQ(decimal_from_text("9007199254740993", point_comma), 9007199254740992.0);
    EXPECT_EQ(decimal_from_text("9007199254740995", point_comma), 9007199254740996.0);
    // The digit 251 places after the point still counts toward the value.
    EXPECT_EQ(decimal_from_text("0." + std::string(250, '0') + "1", point_comma), 1e-251);
}

class RejectedDecimal : public ::testing::TestWithParam<DecimalCase> {};

// Each refusal must be a ConversionError whose message quotes the full input, blanks and control
// characters included.
TEST_P(RejectedDecimal, NamesTheWholeText) {
    const DecimalCase& c = GetParam();
    try {
        decimal_from_text(c.text, *c.settings);
        FAIL() << '"' << c.text << "\" was accepted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), "\"" + c.text + "\" is an invalid float");
    }
}

// Refused are empty or blank text, a sign alone, an exponent mark with no digits, doubled signs
// and a second point. So are a fractional exponent, hex, a currency sign, a blank inside the
// number, a percent sign and any exponent letter but e.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RejectedDecimal,
    ::testing::Values(DecimalCase{&point_comma, ""}, DecimalCase{&point_comma, "   "},
                      DecimalCase{&point_comma, "abc"}, DecimalCase{&point_comma, "+"},
                      DecimalCase{&point_comma, "-"}, DecimalCase{&point_comma, "1e"},
                      DecimalCase{&point_comma, "E"}, DecimalCase{&point_comma, "--1"},
                      DecimalCase{&point_comma, "+-1"}, DecimalCase{&point_comma, "1.2.3"},
                      DecimalCase{&point_comma, "1e5.5"}, DecimalCase{&point_comma, "1e++5"},
                      DecimalCase{&point_comma, "0x10"}, DecimalCase{&point_comma, "$10"},
                      DecimalCase{&point_comma, "1 000"}, DecimalCase{&point_comma, "5 %"},
                      DecimalCase{&point_comma, "- 5"}, DecimalCase{&point_comma, "1d5"}));

// Only the bare words are read; longer or shorter words, a double sign or trailing text are
// refused.
INSTANTIATE_TEST_SUITE_P(InfinityWords, RejectedDecimal,
                         ::testing::Values(DecimalCase{&point_comma, "infinity"},
                                           DecimalCase{&point_comma, "in"},
                                           DecimalCase{&point_comma, "nan1"},
                                           DecimalCase{&point_comma, "--inf"},
                                           DecimalCase{&point_comma, "inf e5"}));

// The thousands separator is never accepted in a decimal, not even at the end. Under comma
// settings a point is refused, and the comma may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Separators, RejectedDecimal,
    ::testing::Values(DecimalCase{&point_comma, "1,000"}, DecimalCase{&point_comma, "1000,"},
                      DecimalCase{&point_blank, " 1000 "}, DecimalCase{&point_blank, "1000 "},
                      DecimalCase{&comma_point, "0.5"}, DecimalCase{&comma_point, "1.000"},
                      DecimalCase{&comma_point, "1,2,3"}, DecimalCase{&comma_point, "1,,"}));

// Trimming reaches only ASCII control characters, so a UTF-8 no-break space and DEL are refused. A
// NUL is trimmed only at an end, so "5", NUL, "x" is refused. Texts over 255 characters are
// refused.
INSTANTIATE_TEST_SUITE_P(
    NotTrimmed, RejectedDecimal,
    ::testing::Values(DecimalCase{&point_comma, "\xc2\xa0"
                                                "5"}, // a no-break space is no blank
                      DecimalCase{&point_comma, "5\x7f"},
                      DecimalCase{&point_comma, std::string("5\0x", 3)}, // quoted whole
                      DecimalCase{&point_comma, std::string(256, '1')},
                      DecimalCase{&point_comma, ' ' + std::string(255, '1') + "x"}));

struct IntegerCase {
    std::string text;
    std::int32_t value;
};
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << testing_support::quoted(c.text);
}

class AcceptedInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(AcceptedInteger, ReadsAsValue) {
    EXPECT_EQ(integer_from_text(GetParam().text), GetParam().value)
        << '"' << GetParam().text << '"';
}

// Integers accept a sign, leading blanks and leading zeros, up to the int32 maximum.
INSTANTIATE_TEST_SUITE_P(Decimal, AcceptedInteger,
                         ::testing::Values(IntegerCase{"5", 5}, IntegerCase{"0", 0},
                                           IntegerCase{"-7", -7}, IntegerCase{"+12", 12},
                                           IntegerCase{"  \t 5", 5}, IntegerCase{"0005", 5},
                                           IntegerCase{"2147483647", 2147483647}));

// After an optional sign, $, x or 0x marks hexadecimal, % binary and & octal, so -$10 reads -16.
INSTANTIATE_TEST_SUITE_P(Prefixes, AcceptedInteger,
                         ::testing::Values(IntegerCase{"$10", 16}, IntegerCase{"%101", 5},
                                           IntegerCase{"&17", 15}, IntegerCase{"0x1F", 31},
                                           IntegerCase{"0Xff", 255}, IntegerCase{"x10", 16},
                                           IntegerCase{"X10", 16}, IntegerCase{"-$10", -16},
                                           IntegerCase{"+%11", 3}));

// A value within 64 bits keeps only its low 32 bits as a signed int32. 3000000000 - 2^32 =
// -1294967296, 2^32 + 5 reads 5, and -$FFFFFFFFFFFFFFFF wraps to 1.
INSTANTIATE_TEST_SUITE_P(
    LowBitsOnly, AcceptedInteger,
    ::testing::Values(IntegerCase{"3000000000", -1294967296},
                      IntegerCase{"2147483648", -2147483648}, IntegerCase{"$FFFFFFFF", -1},
                      IntegerCase{"4294967301", 5}, IntegerCase{"9223372036854775807", -1},
                      IntegerCase{"-9223372036854775808", 0}, IntegerCase{"$FFFFFFFFFFFFFFFF", -1},
                      IntegerCase{"-$FFFFFFFFFFFFFFFF", 1}));

class RejectedInteger : public ::testing::TestWithParam<std::string> {};

// Each refusal throws ConversionError quoting the whole text.
TEST_P(RejectedInteger, NamesTheWholeText) {
    const std::string& text = GetParam();
    try {
        integer_from_text(text);
        FAIL() << '"' << text << "\" was accepted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), "\"" + text + "\" is an invalid integer");
    }
}

// Only spaces and tabs may lead, so a leading newline is refused, as is any trailing blank. Digits
// must belong to the prefix's base (%102, &8, $G). A fraction, an exponent, a thousands separator
// or a sign after the prefix is refused.
INSTANTIATE_TEST_SUITE_P(Malformed, RejectedInteger,
                         ::testing::Values("", " ", "+", "-", "$", "0x", "%", "&", "5.0", "10 ",
                                           "1e3", "- 5", "--5", "$G", "%102", "&8", "0x-5", "\n5",
                                           "5\t", "1,000"));

// Decimal text must fit a signed 64-bit value, and one past either end is refused. Hex may use all
// 64 bits but not a seventeenth digit. Texts over 255 characters are refused even when 250 of them
// are leading blanks.
INSTANTIATE_TEST_SUITE_P(OutOfRange, RejectedInteger,
                         ::testing::Values("9223372036854775808", "-9223372036854775809",
                                           "$10000000000000000", "99999999999999999999999",
                                           std::string(256, '1'),
                                           std::string(250, ' ') + "123456"));

} // namespace
} // namespace unitfund
