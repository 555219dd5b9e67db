// The number settings of the C library's locale (POSIX only): the conventions
// decoded per category, and real locales chosen through the environment.
#include "texts/posix_locale.h"

#include <clocale>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/locale_environment.h"
#include "support/print_settings.h"
#include "texts/amount_text.h"
#include "texts/locale_settings.h"

namespace unitfund {
namespace {

using testing_support::LocaleEnvironment;

TEST(SettingsFromConventions, ConvertTextsToUtf8) {
    const LocaleConventions latin1{"ISO-8859-1", "ISO-8859-1", ",",       "\xa0",
                                   "\xa3",       {1, 0, 1},    {1, 0, 1}, ""};
    EXPECT_EQ((NumberSettings{',', ' ', "\u00a3", 0, 1}), settings_from_conventions(latin1));
    const LocaleConventions latin9{"ISO-8859-15", "ISO-8859-15", ",",       ".",
                                   "\xa4",        {0, 1, 1},     {0, 1, 1}, ""};
    EXPECT_EQ((NumberSettings{',', '.', "\u20ac", 3, 8}), settings_from_conventions(latin9));
}

// The separators are read in LC_NUMERIC's character set and the symbol in
// LC_MONETARY's, whatever the other category (or LC_CTYPE) uses.
TEST(SettingsFromConventions, DecodeEachCategoryInItsOwnCharacterSet) {
    const LocaleConventions utf8_money{"ANSI_X3.4-1968", "UTF-8",   ".",       "",
                                       "\u20ac",         {0, 1, 1}, {0, 1, 1}, ""};
    EXPECT_EQ((NumberSettings{'.', ',', "\u20ac", 3, 8}), settings_from_conventions(utf8_money));
    const LocaleConventions utf8_numbers{"UTF-8", "ANSI_X3.4-1968", ",", "\u202f", "", {}, {}, ""};
    EXPECT_EQ((NumberSettings{',', ' ', "", 0, 0}), settings_from_conventions(utf8_numbers));
    // The same bytes read in each other's set: "\xa3" is "£" only in Latin-1.
    const LocaleConventions crossed{"UTF-8", "ISO-8859-1", ",", "\u00a0", "\xa3", {}, {}, ""};
    EXPECT_EQ((NumberSettings{',', ' ', "\u00a3", 0, 0}), settings_from_conventions(crossed));
}

// The thousands separator is never the decimal one, whatever the locale
// leaves unset: the monetary separator, else a blank.
TEST(SettingsFromConventions, KeepTheThousandsSeparatorApartFromTheDecimal) {
    const std::string utf8 = "UTF-8";
    const auto thousands = [&](const char* decimal, const char* grouping, const char* monetary) {
        return settings_from_conventions({utf8, utf8, decimal, grouping, "", {}, {}, monetary})
            .thousands_separator;
    };
    EXPECT_EQ('.', thousands(",", "", "."));
    EXPECT_EQ(' ', thousands(",", "", "\u202f"));
    EXPECT_EQ(' ', thousands(",", "", ""));
    EXPECT_EQ(' ', thousands(",", "", ","));
    EXPECT_EQ(' ', thousands(".", ".", "."));
    EXPECT_EQ('.', thousands(",", ",", "."));
    // A locale's own separator that differs stands, whatever the monetary one.
    EXPECT_EQ(',', thousands(".", "", "."));
    EXPECT_EQ('\'', thousands(",", "\u066c", "."));
}

TEST(SettingsFromConventions, GiveTheDefaultsForWhatCannotBeRead) {
    const NumberSettings defaults;
    const std::string ascii = "ANSI_X3.4-1968";
    // The C locale: no thousands separator, no symbol, no layout.
    EXPECT_EQ(defaults, settings_from_conventions({ascii, ascii, ".", "", "", {}, {}, ""}));
    // A character set no converter knows, or none named.
    EXPECT_EQ(defaults, settings_from_conventions(
                            {"NO-SUCH-SET", "NO-SUCH-SET", "\xb7", "\xa0", "\xa3", {}, {}, ""}));
    EXPECT_EQ(defaults, settings_from_conventions({"", "", "\xb7", "\xa0", "\xa3", {}, {}, ""}));
    // Texts that are not valid in their character set.
    EXPECT_EQ(defaults,
              settings_from_conventions({"UTF-8", "UTF-8", "\xff", ",", "\xe2\x82", {}, {}, ""}));
    EXPECT_EQ(defaults, settings_from_conventions({ascii, ascii, ".", "", "\xa3", {}, {}, ""}));
}

struct LocaleCase {
    const char* name;
    NumberSettings expected;
    // A view, not a string: GCC 12 at -O3 takes a string member after the
    // settings for one that may be destroyed uninitialised.
    std::string_view currency_of_minus_1234_5;
};
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class RealLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(RealLocale, GivesItsSettingsAndCurrencyText) {
    const LocaleCase& c = GetParam();
    const LocaleEnvironment environment{{"LC_ALL", c.name}};
    if (!environment.available()) {
        GTEST_SKIP() << environment.missing() << " is not installed (scripts/test generates it)";
    }
    const NumberSettings settings = read_locale_settings();
    EXPECT_EQ(c.expected, settings);
    EXPECT_EQ(c.currency_of_minus_1234_5, currency_text(-1234.5, settings));
}

INSTANTIATE_TEST_SUITE_P(
    Installed, RealLocale,
    ::testing::Values(
        LocaleCase{"en_GB.UTF-8", {'.', ',', "\u00a3", 0, 1}, "-\u00a31,235"},
        LocaleCase{"en_US.UTF-8", {'.', ',', "$", 0, 1}, "-$1,235"},
        LocaleCase{"de_DE.UTF-8", {',', '.', "\u20ac", 3, 8}, "-1.235 \u20ac"},
        // U+202F narrow no-break space as thousands separator.
        LocaleCase{"fr_FR.UTF-8", {',', ' ', "\u20ac", 3, 8}, "-1 235 \u20ac"},
        // U+2019 as thousands separator has no stand-in: the default ",".
        // "CHF- 1" has no pattern of its own and reads "CHF -1".
        LocaleCase{"de_CH.UTF-8", {'.', ',', "CHF", 2, 12}, "CHF -1,235"},
        // A decimal comma and no thousands separator: the
        // monetary one groups, never a second comma.
        LocaleCase{"pt_PT.UTF-8", {',', '.', "\u20ac", 3, 8}, "-1.235 \u20ac"},
        LocaleCase{"bg_BG.UTF-8", {',', ' ', "\u043b\u0432.", 3, 8}, "-1 235 \u043b\u0432."}));

// One category set on its own, LANG and LC_ALL unset: LC_CTYPE stays the C
// locale's ASCII, and the category's own texts must still come through.
struct MixedCase {
    LocaleEnvironment::Variable variable;
    NumberSettings expected;
    std::string_view currency_of_1234_5;
};
void PrintTo(const MixedCase& c, std::ostream* out) {
    *out << c.variable.name << '=' << c.variable.value;
}

class OneCategory : public ::testing::TestWithParam<MixedCase> {};

TEST_P(OneCategory, ReadsThatCategorysTextsInItsOwnCharacterSet) {
    const MixedCase& c = GetParam();
    const LocaleEnvironment environment{c.variable};
    if (!environment.available()) {
        GTEST_SKIP() << environment.missing() << " is not installed (scripts/test generates it)";
    }
    const NumberSettings settings = read_locale_settings();
    EXPECT_EQ(c.expected, settings);
    EXPECT_EQ(c.currency_of_1234_5, currency_text(1234.5, settings));
}

INSTANTIATE_TEST_SUITE_P(
    LangUnset, OneCategory,
    ::testing::Values(
        // Decoded as ASCII, the "€" was lost and "1,235 " kept a trailing blank.
        MixedCase{{"LC_MONETARY", "de_DE.UTF-8"}, {'.', ',', "\u20ac", 3, 8}, "1,235 \u20ac"},
        // Decoded as ASCII, U+202F gave way to the default "," beside the decimal ",".
        MixedCase{{"LC_NUMERIC", "fr_FR.UTF-8"}, {',', ' ', "", 0, 0}, "1 235"},
        MixedCase{{"LC_MONETARY", "en_GB.UTF-8"}, {'.', ',', "\u00a3", 0, 1}, "\u00a31,235"},
        // LC_CTYPE alone decides nothing about the numbers.
        MixedCase{{"LC_CTYPE", "de_DE.UTF-8"}, {}, "1,235"}));

TEST(UserLocale, TheCLocaleGivesTheDefaults) {
    const LocaleEnvironment environment{{"LC_ALL", "C"}};
    EXPECT_EQ(NumberSettings{}, read_locale_settings());
}

TEST(UserLocale, ReadingAgainFollowsAChangedLocale) {
    const LocaleEnvironment british{{"LC_ALL", "en_GB.UTF-8"}};
    if (!british.available() || !testing_support::locale_installed("de_DE.UTF-8")) {
        GTEST_SKIP() << "en_GB.UTF-8 and de_DE.UTF-8 are needed";
    }
    std::setlocale(LC_ALL, ""); // as the toolkit does before the window reads the settings
    EXPECT_EQ("\u00a3", read_locale_settings().currency_symbol);
    {
        const LocaleEnvironment german{{"LC_ALL", "de_DE.UTF-8"}};
        EXPECT_EQ("\u20ac", read_locale_settings().currency_symbol);
    }
    EXPECT_EQ("\u00a3", read_locale_settings().currency_symbol);
}

} // namespace
} // namespace unitfund
