// The report's lang attribute from the locale's name.
#include <string>

#include <gtest/gtest.h>

#include "report/page_language.h"

namespace unitfund {
namespace {

struct LanguageCase {
    std::string_view locale;
    std::string_view tag;
};
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << '"' << c.locale << '"';
}
class LanguageTag : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTag, IsTheLanguagePartOrEnglish) {
    EXPECT_EQ(language_tag(GetParam().locale), GetParam().tag);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LanguageTag,
    ::testing::Values(LanguageCase{"de_DE.UTF-8", "de"}, LanguageCase{"en_GB", "en"},
                      LanguageCase{"fr", "fr"}, LanguageCase{"sr_RS@latin", "sr"},
                      LanguageCase{"ja_JP.eucJP", "ja"}, LanguageCase{"FIL_PH", "fil"},
                      LanguageCase{"C", "en"}, LanguageCase{"POSIX", "en"},
                      LanguageCase{"C.UTF-8", "en"}, LanguageCase{"", "en"},
                      LanguageCase{"English_United Kingdom.1252", "en"},
                      LanguageCase{"d\xc3\xa9_X", "en"}, LanguageCase{"\"><x", "en"}));

// The test binary never calls setlocale(LC_ALL, ""), so the C locale is in force.
TEST(MessagesLanguage, OfTheLocaleInForce) {
    EXPECT_EQ(messages_language(), "en");
}

} // namespace
} // namespace unitfund
