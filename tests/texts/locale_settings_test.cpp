/*
 * Checks how number and currency settings are derived from a locale. separator_character reduces a
 * separator text to one ASCII character. The two pattern functions turn a C-library currency
 * layout into a Windows currency pattern number. utf8_from_utf16 converts the UTF-16 texts the
 * Windows locale service gives. settings_from_windows_locale combines these into NumberSettings
 * and falls back to defaults for whatever cannot be read.
 */
#include "texts/locale_settings.h"

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/print_settings.h"
#include "texts/utf8.h"
#include "texts/windows_locale.h"

namespace unitfund {

// Declared in unitfund beside CurrencyLayout, so gtest finds it through argument-dependent lookup;
// it prints the three fields in the order the cases write them.
void PrintTo(const CurrencyLayout& layout, std::ostream* out) {
    *out << '{' << layout.cs_precedes << ", " << layout.sep_by_space << ", " << layout.sign_posn
         << '}';
}

namespace {

// CHAR_MAX is what localeconv reports for a currency field the locale leaves unset.
constexpr int unset = CHAR_MAX;

struct SeparatorCase {
    std::string text;
    char expected;
};
void PrintTo(const SeparatorCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.text);
}

class SeparatorCharacter : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorCharacter, IsOneAsciiCharacter) {
    // '#' stands for the caller's default, to tell it from every real mapping.
    EXPECT_EQ(GetParam().expected, separator_character(GetParam().text, '#'));
}

// An ASCII separator is kept as it stands; from a longer text only the first character is taken,
// so "ab" gives 'a'.
INSTANTIATE_TEST_SUITE_P(AsciiAsItStands, SeparatorCharacter,
                         ::testing::Values(SeparatorCase{",", ','}, SeparatorCase{".", '.'},
                                           SeparatorCase{"'", '\''}, SeparatorCase{"ab", 'a'}));

// The no-break, en, em, thin and narrow no-break spaces all become a plain blank, and a run of
// them still gives one blank.
INSTANTIATE_TEST_SUITE_P(SpaceLikeBecomeABlank, SeparatorCharacter,
                         ::testing::Values(SeparatorCase{" ", ' '}, SeparatorCase{"\u00a0", ' '},
                                           SeparatorCase{"\u2002", ' '},
                                           SeparatorCase{"\u2003", ' '},
                                           SeparatorCase{"\u2009", ' '},
                                           SeparatorCase{"\u202f", ' '},
                                           SeparatorCase{"\u00a0\u202f", ' '}));

INSTANTIATE_TEST_SUITE_P(FirstThatIsNotSpaceLike, SeparatorCharacter,
                         ::testing::Values(SeparatorCase{"\u00a0.", '.'}, SeparatorCase{" ,x", ','},
                                           SeparatorCase{"\u2009\u00b7", '.'},
                                           SeparatorCase{" \u2019", '#'}));

// Marks with a substitution map to an ASCII separator: the middle dot to '.', the Arabic decimal
// separator to ',', and the em dash to '-'.
INSTANTIATE_TEST_SUITE_P(
    Substitutions, SeparatorCharacter,
    ::testing::Values(SeparatorCase{"\u00b7", '.'}, SeparatorCase{"\u066b", ','},
                      SeparatorCase{"\u02d9", '\''}, SeparatorCase{"\u066c", '\''},
                      SeparatorCase{"\u2396", '\''}, SeparatorCase{"\u2014", '-'}));

// Empty, unmapped or malformed UTF-8 text gives the caller's default. The over-long encoding is
// refused even though it would decode to '.'.
INSTANTIATE_TEST_SUITE_P(DefaultOtherwise, SeparatorCharacter,
                         ::testing::Values(SeparatorCase{"", '#'}, SeparatorCase{"\u2019", '#'},
                                           SeparatorCase{"\u00e9", '#'},
                                           SeparatorCase{"\U0001f4b7", '#'},
                                           SeparatorCase{"\xff", '#'},           // not UTF-8
                                           SeparatorCase{"\xc2", '#'},           // cut short
                                           SeparatorCase{"\xe0\x80\xae", '#'})); // over-long "."

struct LayoutCase {
    CurrencyLayout layout;
    int expected;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
    PrintTo(c.layout, out);
}

// The expected numbers run from 0 to 15, so several layouts share one pattern: sign_posn 1 and 3
// both put the sign before a leading symbol, giving pattern 1.
class NegativePatternFor : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(NegativePatternFor, LooksLikeTheLocale) {
    EXPECT_EQ(GetParam().expected, negative_currency_pattern_for(GetParam().layout));
}

// {cs_precedes, sep_by_space, sign_posn}; the comment is what the C library writes.
INSTANTIATE_TEST_SUITE_P(ExactlyOnePattern, NegativePatternFor,
                         ::testing::Values(LayoutCase{{1, 0, 0}, 0},    // "(CS)"
                                           LayoutCase{{1, 0, 1}, 1},    // "-CS"
                                           LayoutCase{{1, 0, 3}, 1},    // "-CS"
                                           LayoutCase{{1, 0, 4}, 2},    // "C-S"
                                           LayoutCase{{1, 0, 2}, 3},    // "CS-"
                                           LayoutCase{{0, 0, 0}, 4},    // "(SC)"
                                           LayoutCase{{0, 0, 1}, 5},    // "-SC"
                                           LayoutCase{{0, 0, 3}, 6},    // "S-C"
                                           LayoutCase{{0, 0, 2}, 7},    // "SC-"
                                           LayoutCase{{0, 0, 4}, 7},    // "SC-"
                                           LayoutCase{{0, 1, 1}, 8},    // "-S C"
                                           LayoutCase{{1, 1, 1}, 9},    // "-C S"
                                           LayoutCase{{0, 1, 2}, 10},   // "S C-"
                                           LayoutCase{{1, 1, 2}, 11},   // "C S-"
                                           LayoutCase{{1, 2, 4}, 12},   // "C -S"
                                           LayoutCase{{0, 2, 3}, 13},   // "S- C"
                                           LayoutCase{{1, 1, 0}, 14},   // "(C S)"
                                           LayoutCase{{0, 1, 0}, 15},   // "(S C)"
                                           LayoutCase{{0, 2, 0}, 15})); // "(S C)"

// The blank stands where no pattern has it; the pattern of the same order with a blank.
INSTANTIATE_TEST_SUITE_P(NearestPattern, NegativePatternFor,
                         ::testing::Values(LayoutCase{{1, 1, 4}, 12},   // "C- S", de_CH
                                           LayoutCase{{0, 1, 3}, 13},   // "S -C"
                                           LayoutCase{{1, 2, 1}, 9},    // "- CS"
                                           LayoutCase{{0, 2, 1}, 8},    // "- SC"
                                           LayoutCase{{1, 2, 2}, 11},   // "CS -"
                                           LayoutCase{{0, 2, 2}, 10})); // "SC -"

// An unset field, a sep_by_space above 2, a cs_precedes other than 0 or 1, or a negative sign_posn
// each give pattern 0.
INSTANTIATE_TEST_SUITE_P(UnsetOrUnknown, NegativePatternFor,
                         ::testing::Values(LayoutCase{{unset, unset, unset}, 0},
                                           LayoutCase{{1, 0, unset}, 0}, LayoutCase{{1, 3, 1}, 0},
                                           LayoutCase{{2, 0, 1}, 0}, LayoutCase{{1, 0, -1}, 0}));

// The positive pattern ignores where the sign goes, except that with sep_by_space 2 the blank
// belongs to the sign and disappears with it.
class PositivePatternFor : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PositivePatternFor, LooksLikeTheLocale) {
    EXPECT_EQ(GetParam().expected, positive_currency_pattern_for(GetParam().layout));
}

// The expected numbers run from 0 to 3: the symbol before or after, with or without a blank. With
// sep_by_space 1 the blank sits between symbol and value, so {1, 1, 4} keeps it.
INSTANTIATE_TEST_SUITE_P(
    SignNotShown, PositivePatternFor,
    ::testing::Values(LayoutCase{{1, 0, 1}, 0},     // "CS"
                      LayoutCase{{0, 0, 1}, 1},     // "SC"
                      LayoutCase{{1, 1, 1}, 2},     // "C S"
                      LayoutCase{{0, 1, 1}, 3},     // "S C"
                      LayoutCase{{1, 1, 4}, 2},     // "C S" once the sign goes
                      LayoutCase{{1, 2, 1}, 0},     // the blank was the sign's
                      LayoutCase{{0, 2, 3}, 3},     // "S- C" without its sign
                      LayoutCase{{0, 1, unset}, 3}, // the sign's place does not matter
                      LayoutCase{{unset, unset, unset}, 0}, LayoutCase{{1, 5, 1}, 0}));

// Covers one-, two- and three-byte characters and a surrogate pair, which must come out as one
// four-byte character.
TEST(Utf8FromUtf16, WritesEachCharacter) {
    EXPECT_EQ("", utf8_from_utf16(u""));
    EXPECT_EQ(",", utf8_from_utf16(u","));
    EXPECT_EQ("\u00a3", utf8_from_utf16(u"\u00a3"));
    EXPECT_EQ("\u20ac", utf8_from_utf16(u"\u20ac"));
    EXPECT_EQ("CHF\u202f", utf8_from_utf16(u"CHF\u202f"));
    EXPECT_EQ("\U0001f4b7", utf8_from_utf16(u"\U0001f4b7")); // a surrogate pair
}

// Each case breaks the pairing differently: a high surrogate at the end, a low one first, a low
// before a high, and a high followed by an ordinary character. Each gives nullopt rather than a
// partial text.
TEST(Utf8FromUtf16, RefusesASurrogateWithoutItsPartner) {
    EXPECT_EQ(std::nullopt, utf8_from_utf16(std::u16string{char16_t(0xd83d)}));
    EXPECT_EQ(std::nullopt, utf8_from_utf16(std::u16string{char16_t(0xdcb7), u'1'}));
    EXPECT_EQ(std::nullopt, utf8_from_utf16(std::u16string{char16_t(0xdcb7), char16_t(0xd83d)}));
    EXPECT_EQ(std::nullopt, utf8_from_utf16(std::u16string{char16_t(0xd83d), u'\u20ac'}));
}

// Values as the Windows locale service gives them for a few locales, and what
// they turn into: the same settings as those locales give on Linux.
struct WindowsCase {
    const char* name;
    // The six texts in order: currency symbol, positive and negative pattern numbers, thousands
    // separator, decimal separator, and the monetary thousands separator.
    WindowsLocaleInfo info;
    // In order: decimal mark, thousands separator, currency symbol, positive pattern, negative
    // pattern.
    NumberSettings expected;
};
void PrintTo(const WindowsCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsFromWindowsLocale : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(SettingsFromWindowsLocale, MapLikeTheLinuxLocales) {
    EXPECT_EQ(GetParam().expected, settings_from_windows_locale(GetParam().info));
}

INSTANTIATE_TEST_SUITE_P(
    TypicalLocales, SettingsFromWindowsLocale,
    ::testing::Values(
        WindowsCase{"en_GB", {u"\u00a3", u"0", u"1", u",", u".", u""}, {'.', ',', "\u00a3", 0, 1}},
        WindowsCase{"de_DE", {u"\u20ac", u"3", u"8", u".", u",", u""}, {',', '.', "\u20ac", 3, 8}},
        WindowsCase{
            "fr_FR", {u"\u20ac", u"3", u"8", u"\u202f", u",", u""}, {',', ' ', "\u20ac", 3, 8}},
        WindowsCase{"de_CH", {u"CHF", u"2", u"12", u"\u2019", u".", u""}, {'.', ',', "CHF", 2, 12}},
        WindowsCase{"ja_JP", {u"\u00a5", u"0", u"1", u",", u".", u""}, {'.', ',', "\u00a5", 0, 1}},
        // A thousands separator equal to the decimal one gives way to the
        // monetary one, else to a blank.
        WindowsCase{"pt_PT", {u"\u20ac", u"3", u"8", u",", u",", u"."}, {',', '.', "\u20ac", 3, 8}},
        WindowsCase{"bg_BG",
                    {u"\u043b\u0432.", u"3", u"8", u"", u",", u""},
                    {',', ' ', "\u043b\u0432.", 3, 8}}));

// A pattern that is out of range, not a number, or longer than the largest number in range falls
// back to 0, even when its value, as with "001", would fit. A lone surrogate leaves the symbol
// empty and the separators at '.' and ','.
INSTANTIATE_TEST_SUITE_P(
    DefaultsForWhatCannotBeRead, SettingsFromWindowsLocale,
    ::testing::Values(
        WindowsCase{"NothingRead", {}, {}},
        WindowsCase{
            "PatternsOutOfRange", {u"$", u"4", u"16", u",", u".", u""}, {'.', ',', "$", 0, 0}},
        WindowsCase{
            "PatternsNotNumbers", {u"$", u"x", u"-1", u",", u".", u""}, {'.', ',', "$", 0, 0}},
        WindowsCase{
            "PatternsTooLong", {u"$", u"001", u"0015", u",", u".", u""}, {'.', ',', "$", 0, 0}},
        WindowsCase{"LoneSurrogates",
                    {std::u16string{char16_t(0xd800)}, u"1", u"5", std::u16string{char16_t(0xdc00)},
                     std::u16string{char16_t(0xd800)}, u""},
                    {'.', ',', "", 1, 5}},
        WindowsCase{"SeparatorsWithoutStandIn", {u"", u"0", u"0", u"\u2019", u"\u00e9", u""}, {}}));

} // namespace
} // namespace unitfund
