/*
 * Checks that the default assumption texts are written with a locale's decimal separator and read
 * back, under that locale's number settings, to the very values the plain texts give. bits_of
 * compares each value by its raw bits, so even a last-digit rounding difference fails. The locale
 * cases run the same comparison under several separator settings.
 */
#include "model/assumptions.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace unitfund {
namespace {

// Every value Reset reads, bit for bit.
std::vector<std::uint64_t> bits_of(const Assumptions& a) {
    // The twelve doubles in a fixed order, then TERM cast to 32 unsigned bits and widened, so one
    // vector covers every value listed.
    std::vector<std::uint64_t> bits;
    for (const double d : {a.PREMIUMS, a.ALLOCATION1, a.ALLOCATION2, a.BO_SPREAD, a.AMC, a.UNIT_I,
                           a.STERLING_I, a.INITIAL_E, a.RENEWAL_E, a.INCREASE_E, a.SA, a.AGE})
        bits.push_back(std::bit_cast<std::uint64_t>(d));
    bits.push_back(static_cast<std::uint32_t>(a.TERM));
    return bits;
}

// default_text_for only swaps the '.' for the given character and groups nothing, so "1000" stays
// "1000" and a blank separator gives "0 1".
TEST(DefaultTexts, AreWrittenWithTheGivenDecimalSeparatorOnly) {
    EXPECT_EQ(default_text_for("0.5", ','), "0,5");
    EXPECT_EQ(default_text_for("0.05", '.'), "0.05");
    EXPECT_EQ(default_text_for("1000", ','), "1000");
    EXPECT_EQ(default_text_for("0.1", ' '), "0 1");

    const AssumptionTexts comma = default_assumption_texts(',');
    EXPECT_EQ(comma[static_cast<std::size_t>(AssumptionBox::Premiums)], "1000");
    EXPECT_EQ(comma[static_cast<std::size_t>(AssumptionBox::Allocation1)], "0,5");
    EXPECT_EQ(comma[static_cast<std::size_t>(AssumptionBox::Allocation2)], "0,99");
    EXPECT_EQ(comma[static_cast<std::size_t>(AssumptionBox::Term)], "5");
    // Shows that the no-argument form is the '.' form, and that each box's text is its info's
    // default_text.
    EXPECT_EQ(default_assumption_texts('.'), default_assumption_texts());
    for (const AssumptionInfo& info : assumption_infos)
        EXPECT_EQ(default_assumption_texts()[static_cast<std::size_t>(info.box)],
                  info.default_text);
}

// Number settings as locales give them: the defaults must read as the same
// values in every one of them.
struct LocaleCase {
    const char* name;
    NumberSettings settings;
};
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultTextsIn : public testing::TestWithParam<LocaleCase> {};

TEST_P(DefaultTextsIn, ReadAsTheDefaultValues) {
    const NumberSettings& settings = GetParam().settings;
    // The reference values are the texts read with default NumberSettings; the two checks below
    // pin two of them, so a reference that misread them could not pass.
    const Assumptions expected = getdata(default_assumption_texts(), NumberSettings{});
    EXPECT_EQ(bits_of(getdata(default_assumption_texts(settings.decimal_separator), settings)),
              bits_of(expected));
    EXPECT_EQ(expected.ALLOCATION1, 0.5);
    EXPECT_EQ(expected.TERM, 5);
}

// Includes settings where the decimal and grouping characters are the same, and one where the
// decimal is a blank, so the defaults must still read back when the separators collide.
INSTANTIATE_TEST_SUITE_P(Locales, DefaultTextsIn,
                         testing::Values(LocaleCase{"UnitedKingdom", {'.', ',', "\u00a3", 0, 1}},
                                         LocaleCase{"Germany", {',', '.', "\u20ac", 3, 8}},
                                         LocaleCase{"France", {',', ' ', "\u20ac", 3, 8}},
                                         LocaleCase{"Switzerland", {'.', '\'', "CHF", 2, 2}},
                                         LocaleCase{"CommaForBoth", {',', ',', "", 0, 0}},
                                         LocaleCase{"BlankDecimal", {' ', ',', "", 0, 0}}),
                         testing_support::by_case_name);

} // namespace
} // namespace unitfund
