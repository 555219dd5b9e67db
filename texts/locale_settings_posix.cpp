// The number settings of the C library's locale, for POSIX systems; the
// Windows build reads the locale service instead (locale_settings_windows.cpp).
#include "texts/locale_settings.h"

#include <clocale>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <langinfo.h>
#include <locale.h>

#include "texts/posix_charset.h"
#include "texts/posix_locale.h"

namespace unitfund {

namespace {

char separator_from(std::string_view text, const std::string& codeset, char default_separator) {
    const std::optional<std::string> utf8 = utf8_from_charset(text, codeset);
    return utf8 ? separator_character(*utf8, default_separator) : default_separator;
}

std::string text_or_empty(const char* text) {
    return text == nullptr ? std::string() : text;
}

// The character set of the locale that one category of the process's locale
// names. CODESET belongs to LC_CTYPE, so it is asked of a locale whose LC_CTYPE
// is the named one; nl_langinfo(CODESET) alone would give LC_CTYPE's own set.
// Empty when the locale cannot be opened.
std::string codeset_of(int category) {
    const std::string name = text_or_empty(std::setlocale(category, nullptr));
    if (name.empty()) {
        return {};
    }
    const locale_t named = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
    if (named == static_cast<locale_t>(0)) {
        return {};
    }
    std::string codeset = text_or_empty(nl_langinfo_l(CODESET, named));
    freelocale(named);
    return codeset;
}

LocaleConventions current_conventions() {
    LocaleConventions result;
    result.numeric_codeset = codeset_of(LC_NUMERIC);
    result.monetary_codeset = codeset_of(LC_MONETARY);
    const lconv* conventions = std::localeconv();
    if (conventions == nullptr) {
        return result;
    }
    result.decimal_point = text_or_empty(conventions->decimal_point);
    result.thousands_sep = text_or_empty(conventions->thousands_sep);
    result.currency_symbol = text_or_empty(conventions->currency_symbol);
    result.mon_thousands_sep = text_or_empty(conventions->mon_thousands_sep);
    result.positive = {conventions->p_cs_precedes, conventions->p_sep_by_space,
                       conventions->p_sign_posn};
    result.negative = {conventions->n_cs_precedes, conventions->n_sep_by_space,
                       conventions->n_sign_posn};
    return result;
}

} // namespace

NumberSettings settings_from_conventions(const LocaleConventions& conventions) {
    const NumberSettings defaults;
    NumberSettings settings;
    settings.decimal_separator = separator_from(
        conventions.decimal_point, conventions.numeric_codeset, defaults.decimal_separator);
    // An empty or unknown monetary separator reads as the decimal one: none to offer.
    settings.thousands_separator = thousands_separator_beside(
        settings.decimal_separator,
        separator_from(conventions.thousands_sep, conventions.numeric_codeset,
                       defaults.thousands_separator),
        separator_from(conventions.mon_thousands_sep, conventions.monetary_codeset,
                       settings.decimal_separator));
    settings.currency_symbol =
        utf8_from_charset(conventions.currency_symbol, conventions.monetary_codeset)
            .value_or(defaults.currency_symbol);
    settings.positive_currency_pattern = positive_currency_pattern_for(conventions.positive);
    settings.negative_currency_pattern = negative_currency_pattern_for(conventions.negative);
    return settings;
}

NumberSettings read_locale_settings() {
    if (std::setlocale(LC_ALL, "") == nullptr) {
        // One unknown category (say LC_TIME) fails the whole call; the ones
        // that matter here may still name a locale that exists.
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_NUMERIC, "");
        std::setlocale(LC_MONETARY, "");
    }
    return settings_from_conventions(current_conventions());
}

} // namespace unitfund
