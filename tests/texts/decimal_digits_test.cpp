#include "texts/decimal_digits.h"

#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace unitfund {

void PrintTo(const DecimalDigits& value, std::ostream* out) {
    *out << '{' << '"' << value.digits << "\", " << value.exponent << '}';
}

namespace {

struct SeventeenCase {
    double amount;
    DecimalDigits expected;
};
void PrintTo(const SeventeenCase& c, std::ostream* out) {
    *out << testing_support::shortest(c.amount);
}

class SeventeenDigits : public ::testing::TestWithParam<SeventeenCase> {};

TEST_P(SeventeenDigits, AreTheCorrectlyRoundedMagnitude) {
    EXPECT_EQ(GetParam().expected, seventeen_digits(GetParam().amount));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, SeventeenDigits,
    ::testing::Values(
        // Stored just below, at and just above the decimal value written.
        SeventeenCase{2.675, {"26749999999999998", 0}},
        SeventeenCase{0.49999999999999994, {"49999999999999994", -1}},
        SeventeenCase{0.1, {"10000000000000001", -1}},
        SeventeenCase{1e23, {"99999999999999992", 22}},
        // Trailing zeros go; the sign is ignored.
        SeventeenCase{1000.0, {"1", 3}}, SeventeenCase{-0.5, {"5", -1}},
        SeventeenCase{0.0, {"", 0}}, SeventeenCase{-0.0, {"", 0}},
        // The ends of the range.
        SeventeenCase{std::numeric_limits<double>::max(), {"17976931348623157", 308}},
        SeventeenCase{std::numeric_limits<double>::denorm_min(), {"49406564584124654", -324}}));

struct RoundCase {
    DecimalDigits value;
    int kept;
    DecimalDigits expected;
};
// {"26749999999999998", 0} kept 3
void PrintTo(const RoundCase& c, std::ostream* out) {
    PrintTo(c.value, out);
    *out << " kept " << c.kept;
}

class RoundToDigits : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToDigits, CutsWithTheTwoRoundUpRules) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(c.expected, round_to_digits(c.value, c.kept)) << "kept " << c.kept;
}

INSTANTIATE_TEST_SUITE_P(
    FirstDroppedFiveOrMore, RoundToDigits,
    ::testing::Values(RoundCase{{"5", -1}, 0, {"1", 0}},                // 0.5 -> 1
                      RoundCase{{"26749999999999998", 0}, 1, {"3", 0}}, // 2.675 -> 3
                      RoundCase{{"54401496494402659", 2}, 15, {"544014964944027", 2}},
                      RoundCase{{"1234", 3}, 3, {"123", 3}}, // 1234 -> 1230
                      RoundCase{{"5", -1}, -1, {"", 0}}));   // keeps nothing

// A 4 then 9s up to the 15th digit with an 8 or 9 as the 16th: stored below a half.
INSTANTIATE_TEST_SUITE_P(
    StoredJustBelowAHalf, RoundToDigits,
    ::testing::Values(RoundCase{{"26749999999999998", 0}, 3, {"268", 0}}, // 2.675 -> 2.68
                      RoundCase{{"49999999999999994", -1}, 0, {"1", 0}},  // -> 1
                      RoundCase{{"49999999999999983", -1}, 0, {"1", 0}},  // 16th digit 8
                      RoundCase{{"49999999999999978", -1}, 0, {"", 0}},   // 16th digit 7
                      RoundCase{{"49999999999989994", -1}, 0, {"", 0}},   // an 8 among the 9s
                      RoundCase{{"1234567890123498", 0}, 13, {"1234567890124", 0}},
                      // The dropped 4 is the 15th digit: no 9 between, so a plain cut.
                      RoundCase{{"1234567890123449", 13}, 14, {"12345678901234", 13}},
                      RoundCase{{"49999999999999994", -1}, -1, {"", 0}}));

INSTANTIATE_TEST_SUITE_P(
    CarryAndNothingToCut, RoundToDigits,
    ::testing::Values(RoundCase{{"99999999999999988", 14}, 15, {"1", 15}}, // one place higher
                      RoundCase{{"9995", 2}, 3, {"1", 3}},                 // 999.5 -> 1000
                      RoundCase{{"1999", 0}, 3, {"2", 0}},
                      RoundCase{{"26749999999999998", 0}, 17, {"26749999999999998", 0}},
                      RoundCase{{"15", 0}, 20, {"15", 0}}, RoundCase{{"", 0}, 0, {"", 0}}));

} // namespace
} // namespace unitfund
