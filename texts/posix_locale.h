#pragma once

#include <string>

#include "model/number_settings.h"
#include "texts/locale_settings.h"

namespace unitfund {

// What localeconv() reports, copied out of the C library's buffers, with the
// character set of each category's texts: that of the locale LC_NUMERIC
// names for the separators, that of the locale LC_MONETARY names for the
// symbol. With only LC_MONETARY=de_DE.UTF-8 set the symbol is UTF-8 though
// LC_CTYPE is the C locale's ASCII.
struct LocaleConventions {
    std::string numeric_codeset;  // e.g. "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"
    std::string monetary_codeset; // the same, for the currency symbol
    std::string decimal_point;    // LC_NUMERIC
    std::string thousands_sep;    // LC_NUMERIC; empty in the C locale
    std::string currency_symbol;  // LC_MONETARY
    CurrencyLayout positive;
    CurrencyLayout negative;
    std::string mon_thousands_sep; // LC_MONETARY
};

// The number settings the conventions give: both separators by
// separator_character after decoding them in the numeric character set (the
// thousands one apart from the decimal one by thousands_separator_beside,
// mon_thousands_sep decoded in the monetary set), the
// symbol converted to UTF-8 from the monetary one (empty when the conversion
// fails), the patterns by the *_currency_pattern_for functions.
//   {"ISO-8859-1", "ISO-8859-1", ".", ",", "\xa3", {1, 0, 1}, {1, 0, 1}}
//       -> {'.', ',', "£", 0, 1}
//   {"ANSI_X3.4-1968", "UTF-8", ".", "", "\u20ac", {0, 1, 1}, {0, 1, 1}}
//       -> {'.', ',', "€", 3, 8}
//   {"ANSI_X3.4-1968", "ANSI_X3.4-1968", ".", "", "", unset, unset} -> {'.', ',', "", 0, 0}
NumberSettings settings_from_conventions(const LocaleConventions& conventions);

} // namespace unitfund
