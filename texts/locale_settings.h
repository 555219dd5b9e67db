#pragma once

#include <climits>
#include <string_view>

#include "model/number_settings.h"

namespace unitfund {

// Reads the number settings from the user's locale. Whatever the locale
// leaves unset, or cannot be read or converted, gives the default of
// NumberSettings; every text is converted to UTF-8 and each separator mapped
// by separator_character, on every platform alike.
//
// On POSIX systems (locale_settings_posix.cpp, posix_locale.h) the user's
// locale is the process's environment (LC_ALL, LC_NUMERIC, LC_MONETARY,
// LANG): setlocale(LC_ALL, "") (harmless when the toolkit has already made
// that call), then localeconv() for the separators (LC_NUMERIC), the currency
// symbol and the currency layout (LC_MONETARY), each category's texts decoded
// in the character set of the locale that category names. The process is left
// in the user's locale, which is what the program wants anyway.
//   LC_ALL=en_GB.UTF-8 -> {'.', ',', "£", 0, 1}   LC_ALL=C -> {'.', ',', "", 0, 0}
//   LC_ALL=de_DE.UTF-8 -> {',', '.', "€", 3, 8}   LC_ALL=de_CH.UTF-8 -> {'.', ',', "CHF", 2, 12}
//   only LC_MONETARY=de_DE.UTF-8 -> {'.', ',', "€", 3, 8}
//   only LC_NUMERIC=fr_FR.UTF-8 -> {',', ' ', "", 0, 0}
//
// On Windows (locale_settings_windows.cpp, windows_locale.h) they come from
// the locale service's values for the user's default locale
// (GetLocaleInfoEx), and the C library's locale is left alone.
//   en-GB -> {'.', ',', "£", 0, 1}   de-DE -> {',', '.', "€", 3, 8}
//
// This is also the re-read: the window calls it again when the system
// announces changed settings and uses the new result for the texts it writes
// next, so each call reads the settings in force at that moment.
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

// The same matching for a layout already written in the alphabet of
// currency_patterns.h, as a browser's number format gives it
// (browser_locale.h): a positive layout's sign, parentheses and the blanks
// they leave at an end are dropped first.
//   positive "C S" -> 2   "S C" -> 3   "-CS" -> 0
//   negative "-CS" -> 1   "C-S" -> 2   "-S C" -> 8   "(CS)" -> 0   "C- S" -> 12   "" -> 0
int currency_pattern_like(std::string_view layout, bool negative);

// The separator character for a separator text the locale gives (UTF-8):
// the first character that is not space-like, or a blank when every one is
// (U+0020, U+00A0, U+2002, U+2003, U+2009, U+202F are space-like); ASCII as it
// stands; U+00B7 -> '.', U+066B -> ',', U+02D9, U+066C, U+2396 -> '\'',
// U+2014 -> '-'; any other character, invalid UTF-8 or an empty text gives
// `default_separator`.
//   "," -> ','   "\u202f" -> ' '   "\u00a0." -> '.'   "\u00b7" -> '.'   "" -> default
//   "\u2019" -> default   "ab" -> 'a'
char separator_character(std::string_view utf8_text, char default_separator);

// The thousands separator to write beside `decimal_separator`, so that no
// figure ever groups its digits with the mark of its fraction: the locale's
// own where it differs from the decimal separator, else the locale's monetary
// one where that differs, else a blank. Locales with a decimal comma and no
// thousands separator (pt_PT, bg_BG) would otherwise group by the default ",".
//   ('.', ',', ',') -> ','   (',', ',', '.') -> '.'   (',', ',', ',') -> ' '
//   (',', '.', ',') -> '.'   ('.', '.', '.') -> ' '
char thousands_separator_beside(char decimal_separator, char thousands_separator,
                                char monetary_thousands_separator);

} // namespace unitfund
