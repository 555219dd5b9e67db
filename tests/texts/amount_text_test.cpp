/*
 * Tests the text forms of amounts: general text, currency text, penny text, fixed-decimals text,
 * percent text and integer text. General text keeps at most 15 significant digits. It is fixed for
 * exponents from -5 to 14 and scientific otherwise, and it uses only the decimal separator.
 * Currency text rounds to whole units half away from zero, groups the digits and places them with
 * the locale's positive or negative pattern. It switches to a short " d.dE+ddd" form past 255
 * integer digits. Each parameterised suite runs a table of cases through one function, under the
 * UK settings unless the test builds its own.
 */
#include "texts/amount_text.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The largest finite double: its currency text takes the short form, and a hundred times it
// overflows to infinity in percent text.
constexpr double largest = std::numeric_limits<double>::max();

// The tests expect '.' for decimals, ',' for groups, the pound sign before the digits and '-'
// before the pound sign for negatives under these settings.
const NumberSettings uk = testing_support::uk_settings();
// Negative pattern 0 wraps the amount in parentheses with no minus, as in "($1)".
const NumberSettings us{.decimal_separator = '.',
                        .thousands_separator = ',',
                        .currency_symbol = "$",
                        .positive_currency_pattern = 0,
                        .negative_currency_pattern = 0};
// Positive pattern 3 puts a blank and the symbol after the digits; negative pattern 8 adds a
// leading minus, giving "-1.234 €".
const NumberSettings german{.decimal_separator = ',',
                            .thousands_separator = '.',
                            .currency_symbol = "\u20ac",
                            .positive_currency_pattern = 3,
                            .negative_currency_pattern = 8};

// The same amount in general text and in UK and US currency text.
struct ShownAmount {
    double amount;
    std::string general;
    std::string uk_currency;
    std::string us_currency;
};
// Names each case by its amount's shortest text so a failing row can be found in the table.
void PrintTo(const ShownAmount& c, std::ostream* os) {
    *os << testing_support::shortest(c.amount);
}

class UkAndUsTexts : public ::testing::TestWithParam<ShownAmount> {};

// General text must match for UK and US because both use '.' as the decimal separator and general
// text never groups.
TEST_P(UkAndUsTexts, ReadAsTheRulesGive) {
    const ShownAmount& c = GetParam();
    EXPECT_EQ(c.general, general_text(c.amount, uk));
    EXPECT_EQ(c.general, general_text(c.amount, us));
    EXPECT_EQ(c.uk_currency, currency_text(c.amount, uk));
    EXPECT_EQ(c.us_currency, currency_text(c.amount, us));
}

// 0.5 gives 1 and 2.5 gives 3, so halves go away from zero rather than to even. -0.4 rounds to
// zero and loses its sign in both layouts. 0.1 + 0.2 is stored as 0.30000000000000004, and general
// text's 15 digits show "0.3". 544.0149649440266 is cut at 15 significant digits, and the dropped
// 6 carries to "...027".
INSTANTIATE_TEST_SUITE_P(
    Table, UkAndUsTexts,
    ::testing::Values(ShownAmount{0.5, "0.5", "\u00a31", "$1"},
                      ShownAmount{2.5, "2.5", "\u00a33", "$3"},
                      ShownAmount{382.5, "382.5", "\u00a3383", "$383"},
                      ShownAmount{-0.5, "-0.5", "-\u00a31", "($1)"},
                      ShownAmount{-0.4, "-0.4", "\u00a30", "$0"},
                      ShownAmount{5.0825, "5.0825", "\u00a35", "$5"},
                      ShownAmount{940.5, "940.5", "\u00a3941", "$941"},
                      ShownAmount{1000, "1000", "\u00a31,000", "$1,000"},
                      ShownAmount{1234567.5, "1234567.5", "\u00a31,234,568", "$1,234,568"},
                      ShownAmount{-1234.5, "-1234.5", "-\u00a31,235", "($1,235)"},
                      ShownAmount{1e20, "1E20", "\u00a3100,000,000,000,000,000,000",
                                  "$100,000,000,000,000,000,000"},
                      ShownAmount{0.1 + 0.2, "0.3", "\u00a30", "$0"},
                      ShownAmount{544.0149649440266, "544.014964944027", "\u00a3544", "$544"}));

// One amount and the single text expected from the function a suite tests.
struct TextCase {
    double amount;
    std::string expected;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << testing_support::shortest(c.amount);
}

class GeneralText : public ::testing::TestWithParam<TextCase> {};

TEST_P(GeneralText, Reads) {
    EXPECT_EQ(GetParam().expected, general_text(GetParam().amount, uk));
}

// NaN reads "Nan", infinities always carry an explicit sign, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(SpecialValues, GeneralText,
                         ::testing::Values(TextCase{nan, "Nan"}, TextCase{inf, "+Inf"},
                                           TextCase{-inf, "-Inf"}, TextCase{0.0, "0"},
                                           TextCase{-0.0, "0"}));

// 2.675 is stored as 2.67499999999999982, and rounding to 15 significant digits gives back
// "2.675". 1/3 shows exactly 15 significant digits.
INSTANTIATE_TEST_SUITE_P(FixedFromExponentMinus5To14, GeneralText,
                         ::testing::Values(TextCase{0.00001, "0.00001"},
                                           TextCase{-0.00001234, "-0.00001234"},
                                           TextCase{1.0 / 3.0, "0.333333333333333"},
                                           TextCase{123456789.123456789, "123456789.123457"},
                                           TextCase{123456789012345.0, "123456789012345"},
                                           TextCase{2.675, "2.675"}, TextCase{-940.5, "-940.5"},
                                           // Rounding to 15 digits carries up into fixed notation.
                                           TextCase{0.000009999999999999999, "0.00001"}));

// Trailing zeros leave the mantissa, and the exponent has no plus sign and no padding.
// 999999999999999.9 rounds at 15 digits to 1E15, so the carry moves it out of fixed notation.
INSTANTIATE_TEST_SUITE_P(ScientificOtherwise, GeneralText,
                         ::testing::Values(TextCase{1e15, "1E15"},
                                           TextCase{999999999999999.9, "1E15"},
                                           TextCase{1e-6, "1E-6"}, TextCase{1.5e-10, "1.5E-10"},
                                           TextCase{-1.5e-10, "-1.5E-10"}, TextCase{1e23, "1E23"},
                                           TextCase{-1234567890123456789.0, "-1.23456789012346E18"},
                                           TextCase{largest, "1.79769313486232E308"},
                                           TextCase{std::numeric_limits<double>::denorm_min(),
                                                    "4.94065645841247E-324"}));

// Even a seven-digit integer part gets no '.' group separator; only the decimal comma changes.
TEST(GeneralTextSeparators, UsesTheDecimalSeparatorAndNeverAThousandsSeparator) {
    EXPECT_EQ("940,5", general_text(940.5, german));
    EXPECT_EQ("1234567,5", general_text(1234567.5, german));
    EXPECT_EQ("1,5E-10", general_text(1.5e-10, german));
    EXPECT_EQ("1E20", general_text(1e20, german));
}

// The settings' symbol and pattern are ignored here: the pound sign always comes first, with the
// minus after it, and only the decimal separator follows the settings.
TEST(PoundText, IsAFixedPoundSignBeforeTheGeneralText) {
    EXPECT_EQ("\u00a31000", pound_text(1000, us));
    EXPECT_EQ("\u00a3-0.5", pound_text(-0.5, uk));
    EXPECT_EQ("\u00a3940,5", pound_text(940.5, german));
    EXPECT_EQ("\u00a3Nan", pound_text(nan, german));
}

// Whole-unit currency text under the UK settings, one expected text per amount.
class UkCurrencyText : public ::testing::TestWithParam<TextCase> {};

TEST_P(UkCurrencyText, Reads) {
    EXPECT_EQ(GetParam().expected, currency_text(GetParam().amount, uk));
}

// 999.5 rounds to 1000, and the carry opens a new group, giving "£1,000". 2.675 gives £3 at whole
// units whatever its stored tail.
INSTANTIATE_TEST_SUITE_P(HalvesAwayFromZero, UkCurrencyText,
                         ::testing::Values(TextCase{1.5, "\u00a32"}, TextCase{-2.5, "-\u00a33"},
                                           TextCase{9.5, "\u00a310"},
                                           TextCase{999.5, "\u00a31,000"},
                                           TextCase{2.675, "\u00a33"}, TextCase{0.4, "\u00a30"}));

// Amounts stored just below a half round as the half; a little further below they do not.
INSTANTIATE_TEST_SUITE_P(
    StoredJustBelowAHalf, UkCurrencyText,
    ::testing::Values(TextCase{0.49999999999999994, "\u00a31"}, // 4.9999999999999994e-1
                      TextCase{-0.49999999999999994, "-\u00a31"},
                      TextCase{0.49999999999999983, "\u00a31"}, // ...9983e-1: 16th digit 8
                      TextCase{0.49999999999999978, "\u00a30"}, // ...9978e-1: 16th digit 7
                      TextCase{2.4999999999999996, "\u00a33"},
                      TextCase{382.49999999999994, "\u00a3383"},
                      // 1.2345678901234490e13: the dropped 4 is the 15th digit.
                      TextCase{12345678901234.49, "\u00a312,345,678,901,234"}));

// Negative zero and -0.3 both come out unsigned as £0. 1e23 is stored as 99999999999999991611392,
// which is written as its 17 significant digits followed by zeros.
INSTANTIATE_TEST_SUITE_P(ZerosAndLargeIntegers, UkCurrencyText,
                         ::testing::Values(TextCase{0.0, "\u00a30"}, TextCase{-0.0, "\u00a30"},
                                           TextCase{-0.3, "\u00a30"}, TextCase{123.0, "\u00a3123"},
                                           TextCase{1e23, "\u00a399,999,999,999,999,992,000,000"},
                                           TextCase{-1e17, "-\u00a3100,000,000,000,000,000"}));

// NaN and +Inf take the positive layout with their general text. -Inf takes the negative layout,
// which supplies the minus itself.
INSTANTIATE_TEST_SUITE_P(SpecialValues, UkCurrencyText,
                         ::testing::Values(TextCase{nan, "\u00a3Nan"}, TextCase{inf, "\u00a3+Inf"},
                                           TextCase{-inf, "-\u00a3Inf"}));

// Integer parts of more than 255 digits get " d.dE+ddd", its two digits
// rounded by the same rules; a negative amount has no blank.
INSTANTIATE_TEST_SUITE_P(
    ShortFormPast255Digits, UkCurrencyText,
    ::testing::Values(TextCase{std::nextafter(1e255, inf), "\u00a3 1.0E+255"},
                      TextCase{1e300, "\u00a3 1.0E+300"}, TextCase{1.25e300, "\u00a3 1.3E+300"},
                      TextCase{1.35e300, "\u00a3 1.4E+300"}, // 1.3499999999999999e300
                      TextCase{9.94e300, "\u00a3 9.9E+300"}, TextCase{9.96e300, "\u00a3 1.0E+301"},
                      TextCase{largest, "\u00a3 1.8E+308"}, TextCase{-largest, "-\u00a31.8E+308"}));

// The short form starts only past 255 integer digits, so the largest amount below that is still
// written out in full.
TEST(CurrencyTextLength, The255DigitIntegerPartIsWrittenInFull) {
    // 1e255 is stored as 9.9999999999999999e254: 255 integer digits.
    const std::string text = currency_text(1e255, uk);
    // rfind with position 0 can return 0 only when the text starts with this prefix: the pound
    // sign and the first 17 significant digits, grouped.
    ASSERT_EQ(0u, text.rfind("\u00a3999,999,999,999,999,990,000,", 0)) << text;
    std::string digits;
    // substr(2) skips the pound sign's two UTF-8 bytes, leaving only digits and separators to
    // count.
    for (const char c : text.substr(2)) {
        if (c != ',') {
            digits += c;
        }
    }
    // 17 significant digits and 238 zeros make the 255 integer digits. In groups of three these
    // need 84 separators, as the next check counts.
    EXPECT_EQ("99999999999999999" + std::string(238, '0'), digits);
    EXPECT_EQ(2u + 255u + 84u, text.size()); // the sign's two bytes, digits, separators
}

// The short form keeps a blank before a positive amount and takes the decimal comma, then pattern
// 3 or 8 places the symbol.
TEST(CurrencyTextShortForm, TakesTheDecimalSeparatorAndNoThousandsSeparator) {
    EXPECT_EQ(" 1,8E+308 \u20ac", currency_text(largest, german));
    EXPECT_EQ("-1,8E+308 \u20ac", currency_text(-largest, german));
}

// One pattern number and the text of 1234 or -1234 laid out with it.
struct PatternCase {
    int pattern;
    std::string expected;
};
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << "pattern " << c.pattern;
}

// Each pattern once, with a two-byte symbol and a grouped amount.
class PositivePattern : public ::testing::TestWithParam<PatternCase> {};

// The designated initialiser leaves every other setting at its default, so only the pattern under
// test and the '.' grouping vary. Pattern 4 and -1, outside the table, give the digits alone.
TEST_P(PositivePattern, LaysOutSymbolAndDigits) {
    const NumberSettings settings{.thousands_separator = '.',
                                  .currency_symbol = "\u20ac",
                                  .positive_currency_pattern = GetParam().pattern};
    EXPECT_EQ(GetParam().expected, currency_text(1234.0, settings));
}

INSTANTIATE_TEST_SUITE_P(Each, PositivePattern,
                         ::testing::Values(PatternCase{0, "\u20ac1.234"},
                                           PatternCase{1, "1.234\u20ac"},
                                           PatternCase{2, "\u20ac 1.234"},
                                           PatternCase{3, "1.234 \u20ac"}, PatternCase{4, "1.234"},
                                           PatternCase{-1, "1.234"}));

class NegativePattern : public ::testing::TestWithParam<PatternCase> {};

// Patterns 0, 4, 14 and 15 use parentheses in place of a minus; the others differ in where the
// minus, the symbol and a blank fall.
TEST_P(NegativePattern, LaysOutSignSymbolAndDigits) {
    const NumberSettings settings{.thousands_separator = '.',
                                  .currency_symbol = "\u20ac",
                                  .negative_currency_pattern = GetParam().pattern};
    EXPECT_EQ(GetParam().expected, currency_text(-1234.0, settings));
}

INSTANTIATE_TEST_SUITE_P(
    Each, NegativePattern,
    ::testing::Values(PatternCase{0, "(\u20ac1.234)"}, PatternCase{1, "-\u20ac1.234"},
                      PatternCase{2, "\u20ac-1.234"}, PatternCase{3, "\u20ac1.234-"},
                      PatternCase{4, "(1.234\u20ac)"}, PatternCase{5, "-1.234\u20ac"},
                      PatternCase{6, "1.234-\u20ac"}, PatternCase{7, "1.234\u20ac-"},
                      PatternCase{8, "-1.234 \u20ac"}, PatternCase{9, "-\u20ac 1.234"},
                      PatternCase{10, "1.234 \u20ac-"}, PatternCase{11, "\u20ac 1.234-"},
                      PatternCase{12, "\u20ac -1.234"}, PatternCase{13, "1.234- \u20ac"},
                      PatternCase{14, "(\u20ac 1.234)"}, PatternCase{15, "(1.234 \u20ac)"},
                      // Beyond the table: the digits alone, with no sign.
                      PatternCase{16, "1.234"}, PatternCase{-1, "1.234"}));

// Takes ready-made digit text and a separate negative flag, and places the text in the locale's
// pattern without parsing or regrouping it. Pattern 16, beyond the table, returns the text bare.
TEST(CurrencyLayout, PlacesAnyDigitsAsCurrencyTextPlacesItsOwn) {
    EXPECT_EQ("\u00a32E75", in_currency_layout("2E75", false, uk));
    EXPECT_EQ("-\u00a32E75", in_currency_layout("2E75", true, uk));
    EXPECT_EQ("-2E75 \u20ac", in_currency_layout("2E75", true, german));
    EXPECT_EQ("($2E75)", in_currency_layout("2E75", true, us));
    const NumberSettings no_layout{.decimal_separator = '.',
                                   .thousands_separator = ',',
                                   .currency_symbol = "\u00a3",
                                   .positive_currency_pattern = 0,
                                   .negative_currency_pattern = 16};
    EXPECT_EQ("2E75", in_currency_layout("2E75", true, no_layout));
}

// Special values go through the patterns like digits. -Inf under the US parentheses layout becomes
// "($Inf)", its own minus replaced by the pattern's sign.
TEST(CurrencyTextSpecialValues, GoIntoThePatterns) {
    EXPECT_EQ("Nan \u20ac", currency_text(nan, german));
    EXPECT_EQ("+Inf \u20ac", currency_text(inf, german));
    EXPECT_EQ("-Inf \u20ac", currency_text(-inf, german));
    EXPECT_EQ("($Inf)", currency_text(-inf, us));
}

// To the penny: currency text's layout and rounding with two decimals.
class UkPennyText : public ::testing::TestWithParam<TextCase> {};

// Penny text keeps currency text's layout, grouping and short form but rounds to two decimals.
TEST_P(UkPennyText, Reads) {
    EXPECT_EQ(GetParam().expected, currency_penny_text(GetParam().amount, uk));
}

// 2.675 rounds up to 2.68 because its stored value lies just below the half. 0.125 is an exact
// half and goes to 0.13. -0.004 rounds to zero and loses its sign. 999.995 carries into a new
// group, and 1e300 takes the same short form as whole-unit text.
INSTANTIATE_TEST_SUITE_P(
    Table, UkPennyText,
    ::testing::Values(TextCase{342.614175, "\u00a3342.61"}, TextCase{0.005, "\u00a30.01"},
                      // 2.67499999999999982: stored just below the half, so rounds as it.
                      TextCase{2.675, "\u00a32.68"}, TextCase{0.125, "\u00a30.13"},
                      TextCase{0.29, "\u00a30.29"}, TextCase{-0.004, "\u00a30.00"},
                      TextCase{-0.0, "\u00a30.00"}, TextCase{0.0, "\u00a30.00"},
                      TextCase{-1234.5, "-\u00a31,234.50"}, TextCase{999.995, "\u00a31,000.00"},
                      TextCase{10.721711956725, "\u00a310.72"},
                      TextCase{1e23, "\u00a399,999,999,999,999,992,000,000.00"},
                      TextCase{1e300, "\u00a3 1.0E+300"}, TextCase{-largest, "-\u00a31.8E+308"},
                      TextCase{nan, "\u00a3Nan"}, TextCase{inf, "\u00a3+Inf"},
                      TextCase{-inf, "-\u00a3Inf"}));

// 0.0655 gives 0,07 with the German comma. 999999.999 carries through every digit to
// $1,000,000.00.
TEST(PennyTextLayouts, TakeTheLocalesSeparatorsAndPatterns) {
    EXPECT_EQ("-1.234,50 \u20ac", currency_penny_text(-1234.5, german));
    EXPECT_EQ("0,07 \u20ac", currency_penny_text(0.0655, german));
    EXPECT_EQ("($0.50)", currency_penny_text(-0.5, us));
    EXPECT_EQ("$1,000,000.00", currency_penny_text(999999.999, us));
}

struct PlacesCase {
    double amount;
    int decimals;
    std::string expected;
};
// Names a case by its amount and its number of decimals, such as 2.5_to_0.
void PrintTo(const PlacesCase& c, std::ostream* os) {
    *os << testing_support::shortest(c.amount) << "_to_" << c.decimals;
}

class FixedDecimalsText : public ::testing::TestWithParam<PlacesCase> {};

// Fixed-decimals text never groups and rounds half away from zero. A result that rounds to zero,
// like -0.0000004 at six places, loses its sign, while -0.0000005 rounds to -0.000001 and keeps
// it.
TEST_P(FixedDecimalsText, Reads) {
    EXPECT_EQ(GetParam().expected, fixed_decimals_text(GetParam().amount, GetParam().decimals, uk));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedDecimalsText,
    ::testing::Values(PlacesCase{1, 6, "1.000000"}, PlacesCase{0.99, 6, "0.990000"},
                      PlacesCase{1 / 1.1, 6, "0.909091"}, PlacesCase{0.96059601, 6, "0.960596"},
                      PlacesCase{-0.0000004, 6, "0.000000"}, PlacesCase{-0.0000005, 6, "-0.000001"},
                      PlacesCase{2.5, 0, "3"}, PlacesCase{0.9999996, 6, "1.000000"},
                      PlacesCase{1234567.5, 1, "1234567.5"},
                      PlacesCase{123456789012345.6, 1, "123456789012345.6"},
                      // More than 15 integer digits, or no finite value: general text.
                      PlacesCase{1e15, 2, "1E15"}, PlacesCase{-1e20, 6, "-1E20"},
                      PlacesCase{nan, 6, "Nan"}, PlacesCase{-inf, 2, "-Inf"}));

// The ratio is multiplied by 100 and written to two decimals, followed by a no-break space and
// '%'. 1e14 becomes 1e16, whose 17 integer digits exceed 15, so general text "1E16" is used.
TEST(PercentText, IsAHundredTimesTheRatioToTwoDecimals) {
    EXPECT_EQ("10.33\u00a0%", percent_text(0.103349147463853, uk));
    EXPECT_EQ("7.61\u00a0%", percent_text(0.0760526172445844, uk));
    EXPECT_EQ("-5.00\u00a0%", percent_text(-0.05, uk));
    EXPECT_EQ("0.00\u00a0%", percent_text(0, uk));
    EXPECT_EQ("1E16\u00a0%", percent_text(1e14, uk));
    EXPECT_EQ("+Inf\u00a0%", percent_text(largest, uk)) << "100 times it is beyond double";
    EXPECT_EQ("50,00\u00a0%", percent_text(0.5, german));
    EXPECT_EQ("0,990000", fixed_decimals_text(0.99, 6, german));
}

// No separators and no settings: the full int32 range as plain digits with a leading '-' for
// negatives.
TEST(IntegerText, IsPlainDecimalDigits) {
    EXPECT_EQ("0", integer_text(0));
    EXPECT_EQ("25", integer_text(25));
    EXPECT_EQ("-7", integer_text(-7));
    EXPECT_EQ("1000000", integer_text(1000000));
    EXPECT_EQ("2147483647", integer_text(std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ("-2147483648", integer_text(std::numeric_limits<std::int32_t>::min()));
}

} // namespace
} // namespace unitfund
