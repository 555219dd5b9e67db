// The workbook's parts as written, read back from its zip: the typed texts,
// the numbers whatever the locale, the currency formats. Its figures,
// recalculated, are checked in LibreOffice (workbook_in_libreoffice.py).
#include "report/xlsx_workbook.h"

#include <clocale>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "support/locale_environment.h"
#include "support/uk_settings.h"
#include "support/zip_entries.h"

namespace unitfund {
namespace {

using testing_support::uk_settings;

// The workbook's parts, by name, less the creation time it is stamped with.
std::map<std::string, std::string> parts_of(const AssumptionTexts& texts,
                                            const NumberSettings& settings = uk_settings(),
                                            bool zeroise = false) {
    const auto content = workbook_content(texts, "0.1", zeroise, settings);
    if (const std::string* failure = std::get_if<std::string>(&content)) {
        ADD_FAILURE() << *failure;
        return {};
    }
    const std::optional<std::map<std::string, std::string>> parts =
        testing_support::zip_entries(xlsx_workbook(std::get<WorkbookContent>(content), settings));
    if (!parts) {
        ADD_FAILURE() << "the workbook is no zip file";
        return {};
    }
    std::map<std::string, std::string> kept = *parts;
    kept.erase("docProps/core.xml");
    return kept;
}

AssumptionTexts defaults_with(AssumptionBox box, std::string text) {
    AssumptionTexts texts = default_assumption_texts();
    texts[static_cast<std::size_t>(box)] = std::move(text);
    return texts;
}

constexpr std::string_view walk_part = "xl/worksheets/sheet2.xml";
constexpr std::string_view profit_part = "xl/worksheets/sheet3.xml";
constexpr std::string_view strings_part = "xl/sharedStrings.xml";

struct TypedTextCase {
    std::string name;
    AssumptionBox box;
    std::string text;
    std::string shown; // as the shared strings hold it
};
void PrintTo(const TypedTextCase& c, std::ostream* os) {
    *os << c.name;
}
class TypedText : public ::testing::TestWithParam<TypedTextCase> {};

// Each text reads as its box's default, so the walk and the profit test are
// the default's to the byte: the text shows only in its own cell.
TEST_P(TypedText, ShowsAsAStringAndChangesNoFigure) {
    const std::map<std::string, std::string> plain = parts_of(default_assumption_texts());
    const std::map<std::string, std::string> typed =
        parts_of(defaults_with(GetParam().box, GetParam().text));
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.at(std::string(walk_part)), plain.at(std::string(walk_part)));
    EXPECT_EQ(typed.at(std::string(profit_part)), plain.at(std::string(profit_part)));
    EXPECT_NE(typed.at(std::string(strings_part)).find(GetParam().shown), std::string::npos)
        << typed.at(std::string(strings_part)).substr(0, 2000);
}

const std::string megabyte_of_blanks(std::size_t{1} << 20, ' ');

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedText,
    ::testing::Values(
        TypedTextCase{"Octal", AssumptionBox::Term, "&5", ">&amp;5<"},
        TypedTextCase{"Exponent", AssumptionBox::Sa, "5e3", ">5e3<"},
        TypedTextCase{"ControlCharacters", AssumptionBox::Age, "\x01\t60\x1f",
                      ">_x0001_\t60_x001F_<"},
        // A cell holds 32767 characters at most: the text's first bytes, and
        // its length.
        TypedTextCase{"AMegabyte", AssumptionBox::Premiums, "1000" + megabyte_of_blanks,
                      std::string("1000")
                          .append(longest_cell_text - 4, ' ')
                          .append("\u2026 (1048580 bytes in all)<")},
        TypedTextCase{"JustLongEnough", AssumptionBox::Premiums,
                      std::string(longest_cell_text - 4, ' ') + "1000",
                      std::string(">").append(longest_cell_text - 4, ' ').append("1000<")}));

// libxlsxwriter writes numbers through printf, which a decimal-comma locale
// would turn into "0,5": the workbook is the same whatever the locale.
TEST(Workbook, NumbersAreTheSameInEveryLocale) {
    const std::map<std::string, std::string> plain = parts_of(default_assumption_texts());
    testing_support::LocaleEnvironment german{{"LC_ALL", "de_DE.UTF-8"}};
    if (!german.available())
        GTEST_SKIP() << german.missing() << " is not installed";
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    EXPECT_EQ(parts_of(default_assumption_texts()), plain);
}

struct FormatCase {
    std::string name;
    NumberSettings settings;
    std::string whole; // the walk's currency format, as styles.xml holds it
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}
class MoneyFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MoneyFormat, FollowsTheLocalesSymbolAndPatterns) {
    const std::string styles =
        parts_of(default_assumption_texts(), GetParam().settings).at("xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"" + GetParam().whole + "\""), std::string::npos) << styles;
    // The premium path as pound text: the sign after the pound sign.
    EXPECT_NE(styles.find("formatCode=\"&quot;\u00a3&quot;General;&quot;\u00a3-&quot;General\""),
              std::string::npos)
        << styles;
}

NumberSettings settings_of(std::string symbol, int positive, int negative) {
    return {.decimal_separator = '.',
            .thousands_separator = ',',
            .currency_symbol = std::move(symbol),
            .positive_currency_pattern = positive,
            .negative_currency_pattern = negative};
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MoneyFormat,
    ::testing::Values(
        FormatCase{"Uk", uk_settings(), "&quot;\u00a3&quot;#,##0;&quot;-\u00a3&quot;#,##0"},
        FormatCase{"UsParentheses", settings_of("$", 0, 0),
                   "&quot;$&quot;#,##0;&quot;($&quot;#,##0&quot;)&quot;"},
        FormatCase{"EuroAfter", settings_of("\u20ac", 3, 8),
                   "#,##0&quot; \u20ac&quot;;&quot;-&quot;#,##0&quot; \u20ac&quot;"},
        FormatCase{"SymbolWithAQuote", settings_of("a\"b", 2, 12),
                   "&quot;a&quot;\\&quot;&quot;b &quot;#,##0;&quot;a&quot;\\&quot;&quot;b "
                   "-&quot;#,##0"},
        FormatCase{"NoSymbol", settings_of("", 0, 1), "#,##0;&quot;-&quot;#,##0"},
        FormatCase{"PatternsOutOfRange", settings_of("$", 4, 16), "#,##0;#,##0"}));

} // namespace
} // namespace unitfund
