// The number settings of the user's default locale from the Windows locale
// service; POSIX systems read the C library's locale instead
// (locale_settings_posix.cpp).
#include "texts/locale_settings.h"

#include <string>

#include "texts/windows_api.h"

#include "texts/windows_locale.h"

namespace unitfund {

namespace {

// One value of the user's default locale, read now (the service follows a
// change of the regional settings); empty when it cannot be read.
std::u16string user_locale_value(LCTYPE type) {
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text.data(), length) != length) {
        return {};
    }
    text.resize(static_cast<std::size_t>(length) - 1); // without the closing NUL
    // wchar_t is a UTF-16 unit on Windows.
    return std::u16string(text.begin(), text.end());
}

} // namespace

NumberSettings read_locale_settings() {
    return settings_from_windows_locale(
        {.currency_symbol = user_locale_value(LOCALE_SCURRENCY),
         .positive_pattern = user_locale_value(LOCALE_ICURRENCY),
         .negative_pattern = user_locale_value(LOCALE_INEGCURR),
         .thousands_separator = user_locale_value(LOCALE_STHOUSAND),
         .decimal_separator = user_locale_value(LOCALE_SDECIMAL),
         .monetary_thousands_separator = user_locale_value(LOCALE_SMONTHOUSANDSEP)});
}

} // namespace unitfund
