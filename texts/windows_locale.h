#pragma once

#include <string>

#include "model/number_settings.h"

namespace unitfund {

// What the Windows locale service (GetLocaleInfoEx) gives for a locale, as it
// gives it (UTF-16); a value it could not give is empty.
struct WindowsLocaleInfo {
    std::u16string currency_symbol;              // LOCALE_SCURRENCY, e.g. u"£"
    std::u16string positive_pattern;             // LOCALE_ICURRENCY, u"0" to u"3"
    std::u16string negative_pattern;             // LOCALE_INEGCURR, u"0" to u"15"
    std::u16string thousands_separator;          // LOCALE_STHOUSAND
    std::u16string decimal_separator;            // LOCALE_SDECIMAL
    std::u16string monetary_thousands_separator; // LOCALE_SMONTHOUSANDSEP

    friend bool operator==(const WindowsLocaleInfo&, const WindowsLocaleInfo&) = default;
};

// The number settings those values give, mapped as on every platform: both
// separators by separator_character once in UTF-8 (the thousands one
// apart from the decimal one by thousands_separator_beside), the symbol in UTF-8 (the
// default, empty, when it is not valid UTF-16), and each pattern number as it
// stands when it is one NumberSettings knows (0..3, 0..15; the service's own
// numbering is the settings'), else 0.
//   {u"£", u"0", u"1", u",", u"."} -> {'.', ',', "£", 0, 1}
//   {u"€", u"3", u"8", u"\u00a0", u","} -> {',', ' ', "€", 3, 8}
//   {u"\xd800", u"4", u"16", u"\u2019", u""} -> {'.', ',', "", 0, 0}
//   {} -> NumberSettings{}
NumberSettings settings_from_windows_locale(const WindowsLocaleInfo& info);

} // namespace unitfund
