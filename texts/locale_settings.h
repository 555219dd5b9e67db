#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "model/number_settings.h"

namespace unitfund {

// Reads the number settings from the user's locale: setlocale(LC_ALL, "")
// (harmless when the toolkit has already made that call), then localeconv()
// for the separators (LC_NUMERIC), the currency symbol and the currency
// layout (LC_MONETARY), with texts converted to UTF-8 from the locale's
// character set. Whatever the locale leaves unset, or cannot be read or
// converted, gives the default of NumberSettings. The process is left in the
// user's locale, which is what the program wants anyway.
//
// This is also the re-read: the window calls it again when the system
// announces changed settings (QEvent::LocaleChange) and uses the new result
// for the texts it writes next. On POSIX systems the user's locale is the
// process's environment (LC_ALL, LC_NUMERIC, LC_MONETARY, LANG), so each call
// reads what the environment names at that moment.
//   LC_ALL=en_GB.UTF-8 -> {'.', ',', "£", 0, 1}   LC_ALL=C -> {'.', ',', "", 0, 0}
//   LC_ALL=de_DE.UTF-8 -> {',', '.', "€", 3, 8}   LC_ALL=de_CH.UTF-8 -> {'.', ',', "CHF", 2, 12}
NumberSettings read_locale_settings();

// Where a locale puts its currency symbol, blank and sign, in the C library's
// terms (lconv's p_/n_cs_precedes, p_/n_sep_by_space, p_/n_sign_posn).
// CHAR_MAX means the locale leaves the field unset, as the C locale does.
struct CurrencyLayout {
    int cs_precedes = CHAR_MAX;  // 1: symbol before the digits, 0: after
    int sep_by_space = CHAR_MAX; // 0: no blank; 1, 2: a blank, placed by the sign's place
    int sign_posn = CHAR_MAX;    // 0: parentheses; 1: sign first; 2: last; 3: just before
                                 // the symbol; 4: just after the symbol

    friend bool operator==(const CurrencyLayout&, const CurrencyLayout&) = default;
};

// The pattern numbers of NumberSettings whose layout looks like the locale's:
// the same order of sign, symbol and digits, with a blank exactly when the
// locale writes one. Where the locale's blank stands somewhere no pattern puts
// it, it moves to the one place the patterns offer for that order. Any unset
// or unknown field gives pattern 0. The positive patterns write no sign, so
// the positive sign's place matters only for where the blank goes.
//   positive {1, 0, 1} "$1" -> 0        {0, 1, 1} "1 €" -> 3     {1, 1, 4} "CHF 1" -> 2
//   negative {1, 0, 1} "-$1" -> 1       {0, 1, 1} "-1 €" -> 8    {1, 0, 0} "($1)" -> 0
//   negative {1, 1, 4} "CHF- 1" -> 12, "CHF -1" (the blank moves after the symbol)
//   {CHAR_MAX, CHAR_MAX, CHAR_MAX} -> 0
int positive_currency_pattern_for(const CurrencyLayout& layout);
int negative_currency_pattern_for(const CurrencyLayout& layout);

// The separator character for a separator text the locale gives (UTF-8):
// the first character that is not space-like, or a blank when every one is
// (U+0020, U+00A0, U+2002, U+2003, U+2009, U+202F are space-like); ASCII as it
// stands; U+00B7 -> '.', U+066B -> ',', U+02D9, U+066C, U+2396 -> '\'',
// U+2014 -> '-'; any other character, invalid UTF-8 or an empty text gives
// `default_separator`.
//   "," -> ','   "\u202f" -> ' '   "\u00a0." -> '.'   "\u00b7" -> '.'   "" -> default
//   "\u2019" -> default   "ab" -> 'a'
char separator_character(std::string_view utf8_text, char default_separator);

// What localeconv() and nl_langinfo(CODESET) report, copied out of the C
// library's buffers; texts are in the locale's own character set.
struct LocaleConventions {
    std::string codeset;         // e.g. "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"
    std::string decimal_point;   // LC_NUMERIC
    std::string thousands_sep;   // LC_NUMERIC; empty in the C locale
    std::string currency_symbol; // LC_MONETARY
    CurrencyLayout positive;
    CurrencyLayout negative;
};

// The number settings the conventions give: both separators by
// separator_character, the symbol converted to UTF-8 (empty when the
// conversion fails), the patterns by the *_currency_pattern_for functions.
//   {"ISO-8859-1", ".", ",", "\xa3", {1, 0, 1}, {1, 0, 1}} -> {'.', ',', "£", 0, 1}
//   {"ANSI_X3.4-1968", ".", "", "", unset, unset} -> {'.', ',', "", 0, 0}
NumberSettings settings_from_conventions(const LocaleConventions& conventions);

} // namespace unitfund
