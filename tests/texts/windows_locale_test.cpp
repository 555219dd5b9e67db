// The number settings of the user's default locale, read from the Windows
// locale service (Windows only). Under wine, LC_ALL chooses that locale:
// CTest runs each case on its own under its locale (windows_locale_*), and a
// case whose locale is not the user's is skipped.
#include "texts/windows_locale.h"

#include <cstdio>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/print_settings.h"
#include "texts/amount_text.h"
#include "texts/locale_settings.h"
#include "texts/windows_api.h"

namespace unitfund {

void PrintTo(const WindowsLocaleInfo& info, std::ostream* out) {
    const auto units = [out](const std::u16string& text) {
        *out << '"';
        for (const char16_t unit : text) {
            char hex[8];
            std::snprintf(hex, sizeof hex, unit < 0x80 ? "%c" : "\\u%04x", unsigned{unit});
            *out << hex;
        }
        *out << '"';
    };
    *out << '{';
    units(info.currency_symbol);
    for (const std::u16string* text : {&info.positive_pattern, &info.negative_pattern,
                                       &info.thousands_separator, &info.decimal_separator}) {
        *out << ", ";
        units(*text);
    }
    *out << '}';
}

namespace {

std::u16string service_value(LCTYPE type) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH];
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, LOCALE_NAME_MAX_LENGTH);
    return length > 0 ? std::u16string(text, text + length - 1) : std::u16string();
}

struct UserLocaleCase {
    const char* test_name;
    std::u16string service_name; // as the service names the locale
    WindowsLocaleInfo values;    // what wine gives
    NumberSettings expected;
    std::string currency_of_minus_1234_5;
};
void PrintTo(const UserLocaleCase& c, std::ostream* out) {
    *out << c.test_name;
}

class UserDefaultLocale : public ::testing::TestWithParam<UserLocaleCase> {};

TEST_P(UserDefaultLocale, GivesTheServicesValuesMappedAsOnLinux) {
    const UserLocaleCase& c = GetParam();
    if (service_value(LOCALE_SNAME) != c.service_name) {
        GTEST_SKIP() << "the user's default locale is not " << c.test_name;
    }
    EXPECT_EQ(c.values, (WindowsLocaleInfo{service_value(LOCALE_SCURRENCY),
                                           service_value(LOCALE_ICURRENCY),
                                           service_value(LOCALE_INEGCURR),
                                           service_value(LOCALE_STHOUSAND),
                                           service_value(LOCALE_SDECIMAL),
                                           {}}));
    const NumberSettings settings = read_locale_settings();
    EXPECT_EQ(c.expected, settings);
    EXPECT_EQ(c.currency_of_minus_1234_5, currency_text(-1234.5, settings));
}

// Wine 8's values. Where they differ from Windows' own (en-GB's negative
// pattern is 1, "-£1.1"; fr-FR's is 8, "-1,1 €", and its thousands separator
// U+202F), the settings differ from the Linux locale's only in that pattern:
// the mapping is the same.
INSTANTIATE_TEST_SUITE_P(Wine, UserDefaultLocale,
                         ::testing::Values(UserLocaleCase{"en_GB",
                                                          u"en-GB",
                                                          {u"\u00a3", u"0", u"0", u",", u".", {}},
                                                          {'.', ',', "\u00a3", 0, 0},
                                                          "(\u00a31,235)"},
                                           UserLocaleCase{"de_DE",
                                                          u"de-DE",
                                                          {u"\u20ac", u"3", u"8", u".", u",", {}},
                                                          {',', '.', "\u20ac", 3, 8},
                                                          "-1.235 \u20ac"},
                                           UserLocaleCase{
                                               "fr_FR",
                                               u"fr-FR",
                                               {u"\u20ac", u"3", u"15", u"\u00a0", u",", {}},
                                               {',', ' ', "\u20ac", 3, 15},
                                               "(1 235 \u20ac)"}),
                         [](const ::testing::TestParamInfo<UserLocaleCase>& param_info) {
                             return std::string(param_info.param.test_name);
                         });

} // namespace
} // namespace unitfund
