/*
 * Tests turning a browser's number-format description into NumberSettings: separators, currency
 * symbol and the typed parts of a formatted positive and negative currency amount. The order of
 * sign, symbol and literal parts picks the positive and negative pattern numbers, and direction
 * marks are skipped. Separators longer than one byte come out as the one-byte characters shown in
 * each expected row. Further tests map two-letter regions to currency codes and match compact
 * layout strings to pattern numbers.
 */
#include "texts/browser_locale.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/print_settings.h"
#include "texts/locale_settings.h"

namespace unitfund {
namespace {

using Parts = std::vector<NumberPart>;

// The parts of 1234.5 in a currency, as Chromium's Intl.NumberFormat writes
// them: the sign, the symbol and the literals between; the digits are one
// integer part, which is all the layout reads of them.
Parts parts(std::initializer_list<std::pair<const char*, const char*>> list) {
    // Builds a part list from type and value pairs in order, the form the layout matching reads.
    Parts result;
    for (const auto& [type, value] : list)
        result.push_back({type, value});
    return result;
}

// The language string only names the case; the format alone drives the result.
struct LanguageCase {
    std::string language;
    BrowserNumberFormat format;
    NumberSettings expected;
};
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.language;
}

class SettingsFromBrowser : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SettingsFromBrowser, AsTheDesktopMapsItsLocale) {
    EXPECT_EQ(settings_from_browser(GetParam().format), GetParam().expected);
}

// en-GB gives patterns 0 and 1, and the accounting parentheses of en-US give negative pattern 0.
// The fr-FR narrow no-break space group becomes a plain blank. With no group given, the currency
// amount's group is used, else a blank, and never the decimal comma. An empty description falls
// back to '.' and ',' with no symbol and patterns 0.
INSTANTIATE_TEST_SUITE_P(
    Languages, SettingsFromBrowser,
    ::testing::Values(
        LanguageCase{"en-GB",
                     {".", ",", "\u00a3", parts({{"currency", "\u00a3"}, {"integer", "1"}}),
                      parts({{"minusSign", "-"}, {"currency", "\u00a3"}, {"integer", "1"}})},
                     {'.', ',', "\u00a3", 0, 1}},
        // Narrow no-break spaces group, a no-break space parts the symbol.
        LanguageCase{"fr-FR",
                     {",", "\u202f", "\u20ac",
                      parts({{"integer", "1"},
                             {"group", "\u202f"},
                             {"integer", "234"},
                             {"decimal", ","},
                             {"fraction", "50"},
                             {"literal", "\u00a0"},
                             {"currency", "\u20ac"}}),
                      parts({{"minusSign", "-"},
                             {"integer", "1"},
                             {"literal", "\u00a0"},
                             {"currency", "\u20ac"}})},
                     {',', ' ', "\u20ac", 3, 8}},
        LanguageCase{"de-DE",
                     {",", ".", "\u20ac",
                      parts({{"integer", "1"}, {"literal", "\u00a0"}, {"currency", "\u20ac"}}),
                      parts({{"minusSign", "-"},
                             {"integer", "1"},
                             {"literal", "\u00a0"},
                             {"currency", "\u20ac"}})},
                     {',', '.', "\u20ac", 3, 8}},
        // The sign between symbol and digits is a pattern of its own, unlike
        // glibc's de_CH, whose blank after the sign moves it to pattern 12.
        LanguageCase{"de-CH",
                     {".", "\u2019", "CHF",
                      parts({{"currency", "CHF"}, {"literal", "\u00a0"}, {"integer", "1"}}),
                      parts({{"currency", "CHF"}, {"minusSign", "-"}, {"integer", "1"}})},
                     {'.', ',', "CHF", 2, 2}},
        LanguageCase{"nl-NL",
                     {",", ".", "\u20ac",
                      parts({{"currency", "\u20ac"}, {"literal", "\u00a0"}, {"integer", "1"}}),
                      parts({{"currency", "\u20ac"},
                             {"literal", "\u00a0"},
                             {"minusSign", "-"},
                             {"integer", "1"}})},
                     {',', '.', "\u20ac", 2, 12}},
        // The marks of writing direction are no part of the layout.
        LanguageCase{"ar-EG",
                     {"\u066b", "\u066c", "\u062c.\u0645.",
                      parts({{"literal", "\u200f"},
                             {"integer", "\u0661"},
                             {"literal", "\u00a0"},
                             {"currency", "\u062c.\u0645."},
                             {"literal", "\u200f"}}),
                      parts({{"literal", "\u061c"},
                             {"minusSign", "-"},
                             {"literal", "\u200f"},
                             {"integer", "\u0661"},
                             {"literal", "\u00a0"},
                             {"currency", "\u062c.\u0645."},
                             {"literal", "\u200f"}})},
                     {',', '\'', "\u062c.\u0645.", 3, 8}},
        LanguageCase{
            "en-US accounting",
            {".", ",", "$", parts({{"currency", "$"}, {"integer", "1"}}),
             parts({{"literal", "("}, {"currency", "$"}, {"integer", "1"}, {"literal", ")"}})},
            {'.', ',', "$", 0, 0}},
        // No group in a plain number: the currency amount's, else a blank;
        // never the decimal comma.
        LanguageCase{"pt-PT no group",
                     {",", "", "\u20ac",
                      parts({{"integer", "1"},
                             {"group", "."},
                             {"integer", "234"},
                             {"literal", "\u00a0"},
                             {"currency", "\u20ac"}}),
                      parts({{"minusSign", "-"},
                             {"integer", "1234"},
                             {"literal", "\u00a0"},
                             {"currency", "\u20ac"}})},
                     {',', '.', "\u20ac", 3, 8}},
        LanguageCase{"es-ES no group", {",", "", "", {}, {}}, {',', ' ', "", 0, 0}},
        // A region without a currency: the separators alone.
        LanguageCase{"und-419", {".", ",", "", {}, {}}, {'.', ',', "", 0, 0}},
        LanguageCase{"nothing", {"", "", "", {}, {}}, {'.', ',', "", 0, 0}}));

// Only two upper-case letters of a known region give a code. Lower case, one or three letters, an
// unknown region or empty text give an empty string, and ZW gives USD.
TEST(RegionCurrency, AsTheCLibrarysLocalesGiveIt) {
    for (const auto& [region, currency] :
         std::vector<std::pair<std::string, std::string>>{{"GB", "GBP"},
                                                          {"US", "USD"},
                                                          {"DE", "EUR"},
                                                          {"FR", "EUR"},
                                                          {"CH", "CHF"},
                                                          {"JP", "JPY"},
                                                          {"ZW", "USD"},
                                                          {"AE", "AED"},
                                                          {"XX", ""},
                                                          {"gb", ""},
                                                          {"G", ""},
                                                          {"GBR", ""},
                                                          {"", ""}})
        EXPECT_EQ(region_currency(region), currency) << region;
}

// Positive layouts ignore a minus or parentheses, so "-CS" matches like "CS", and anything
// unmatched gives 0. Negative layouts need the sign placed, with "C- S" and "C -S" both mapping to
// 12.
TEST(CurrencyPatternLike, MatchesTheLayoutAsTheLocalesLayoutIsMatched) {
    struct Row {
        std::string layout;
        bool negative;
        int expected;
    };
    for (const Row& row : std::vector<Row>{{"CS", false, 0},
                                           {"SC", false, 1},
                                           {"C S", false, 2},
                                           {"S C", false, 3},
                                           {"-CS", false, 0},
                                           {"(C S)", false, 2},
                                           {"", false, 0},
                                           {"-", false, 0},
                                           {"(CS)", true, 0},
                                           {"-CS", true, 1},
                                           {"C-S", true, 2},
                                           {"-S C", true, 8},
                                           {"C- S", true, 12},
                                           {"C -S", true, 12},
                                           {"S- C", true, 13},
                                           {"SC-", true, 7},
                                           {"S", true, 0},
                                           {"", true, 0}})
        EXPECT_EQ(currency_pattern_like(row.layout, row.negative), row.expected)
            << '"' << row.layout << '"' << (row.negative ? " negative" : " positive");
}

} // namespace
} // namespace unitfund
