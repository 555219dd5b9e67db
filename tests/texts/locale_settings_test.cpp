#include "texts/locale_settings.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "texts/amount_text.h"

namespace unitfund {

void PrintTo(const NumberSettings& settings, std::ostream* out) {
    *out << "{'" << settings.decimal_separator << "', '" << settings.thousands_separator << "', \""
         << settings.currency_symbol << "\", " << settings.positive_currency_pattern << ", "
         << settings.negative_currency_pattern << '}';
}

void PrintTo(const CurrencyLayout& layout, std::ostream* out) {
    *out << '{' << layout.cs_precedes << ", " << layout.sep_by_space << ", " << layout.sign_posn
         << '}';
}

namespace {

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

INSTANTIATE_TEST_SUITE_P(AsciiAsItStands, SeparatorCharacter,
                         ::testing::Values(SeparatorCase{",", ','}, SeparatorCase{".", '.'},
                                           SeparatorCase{"'", '\''}, SeparatorCase{"ab", 'a'}));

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

INSTANTIATE_TEST_SUITE_P(
    Substitutions, SeparatorCharacter,
    ::testing::Values(SeparatorCase{"\u00b7", '.'}, SeparatorCase{"\u066b", ','},
                      SeparatorCase{"\u02d9", '\''}, SeparatorCase{"\u066c", '\''},
                      SeparatorCase{"\u2396", '\''}, SeparatorCase{"\u2014", '-'}));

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

INSTANTIATE_TEST_SUITE_P(UnsetOrUnknown, NegativePatternFor,
                         ::testing::Values(LayoutCase{{unset, unset, unset}, 0},
                                           LayoutCase{{1, 0, unset}, 0}, LayoutCase{{1, 3, 1}, 0},
                                           LayoutCase{{2, 0, 1}, 0}, LayoutCase{{1, 0, -1}, 0}));

class PositivePatternFor : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PositivePatternFor, LooksLikeTheLocale) {
    EXPECT_EQ(GetParam().expected, positive_currency_pattern_for(GetParam().layout));
}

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

TEST(SettingsFromConventions, ConvertTextsToUtf8) {
    const LocaleConventions latin1{"ISO-8859-1", ",", "\xa0", "\xa3", {1, 0, 1}, {1, 0, 1}};
    EXPECT_EQ((NumberSettings{',', ' ', "\u00a3", 0, 1}), settings_from_conventions(latin1));
    const LocaleConventions latin9{"ISO-8859-15", ",", ".", "\xa4", {0, 1, 1}, {0, 1, 1}};
    EXPECT_EQ((NumberSettings{',', '.', "\u20ac", 3, 8}), settings_from_conventions(latin9));
}

TEST(SettingsFromConventions, GiveTheDefaultsForWhatCannotBeRead) {
    const NumberSettings defaults;
    // The C locale: no thousands separator, no symbol, no layout.
    EXPECT_EQ(defaults, settings_from_conventions({"ANSI_X3.4-1968", ".", "", "", {}, {}}));
    // A character set no converter knows.
    EXPECT_EQ(defaults, settings_from_conventions({"NO-SUCH-SET", "\xb7", "\xa0", "\xa3", {}, {}}));
    // Texts that are not valid in their character set.
    EXPECT_EQ(defaults, settings_from_conventions({"UTF-8", "\xff", ",", "\xe2\x82", {}, {}}));
    EXPECT_EQ(defaults, settings_from_conventions({"ANSI_X3.4-1968", ".", "", "\xa3", {}, {}}));
}

// Runs read_locale_settings under LC_ALL set to a locale, restoring the environment.
class UserLocale : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* previous = std::getenv("LC_ALL")) {
            saved_lc_all_ = previous;
        }
    }
    void TearDown() override {
        if (saved_lc_all_) {
            setenv("LC_ALL", saved_lc_all_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        std::setlocale(LC_ALL, "C");
    }

    static bool available(const char* name) {
        const bool exists = std::setlocale(LC_ALL, name) != nullptr;
        std::setlocale(LC_ALL, "C");
        return exists;
    }

    static NumberSettings read_under(const char* name) {
        setenv("LC_ALL", name, 1);
        return read_locale_settings();
    }

private:
    std::optional<std::string> saved_lc_all_;
};

struct LocaleCase {
    const char* name;
    NumberSettings expected;
    std::string currency_of_minus_1234_5;
};
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class RealLocale : public UserLocale, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(RealLocale, GivesItsSettingsAndCurrencyText) {
    const LocaleCase& c = GetParam();
    if (!available(c.name)) {
        GTEST_SKIP() << c.name << " is not installed (scripts/test generates it)";
    }
    const NumberSettings settings = read_under(c.name);
    EXPECT_EQ(c.expected, settings);
    EXPECT_EQ(c.currency_of_minus_1234_5, currency_text(-1234.5, settings));
}

INSTANTIATE_TEST_SUITE_P(
    Installed, RealLocale,
    ::testing::Values(LocaleCase{"en_GB.UTF-8", {'.', ',', "\u00a3", 0, 1}, "-\u00a31,235"},
                      LocaleCase{"en_US.UTF-8", {'.', ',', "$", 0, 1}, "-$1,235"},
                      LocaleCase{"de_DE.UTF-8", {',', '.', "\u20ac", 3, 8}, "-1.235 \u20ac"},
                      // U+202F narrow no-break space as thousands separator.
                      LocaleCase{"fr_FR.UTF-8", {',', ' ', "\u20ac", 3, 8}, "-1 235 \u20ac"},
                      // U+2019 as thousands separator has no stand-in: the default ",".
                      // "CHF- 1" has no pattern of its own and reads "CHF -1".
                      LocaleCase{"de_CH.UTF-8", {'.', ',', "CHF", 2, 12}, "CHF -1,235"}));

TEST_F(UserLocale, TheCLocaleGivesTheDefaults) {
    EXPECT_EQ(NumberSettings{}, read_under("C"));
}

TEST_F(UserLocale, ReadingAgainFollowsAChangedLocale) {
    if (!available("en_GB.UTF-8") || !available("de_DE.UTF-8")) {
        GTEST_SKIP() << "en_GB.UTF-8 and de_DE.UTF-8 are needed";
    }
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    std::setlocale(LC_ALL, ""); // as the toolkit does before the window reads the settings
    EXPECT_EQ("\u00a3", read_locale_settings().currency_symbol);
    EXPECT_EQ("\u20ac", read_under("de_DE.UTF-8").currency_symbol);
    EXPECT_EQ("\u00a3", read_under("en_GB.UTF-8").currency_symbol);
}

} // namespace
} // namespace unitfund
