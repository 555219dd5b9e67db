#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/number_settings.h"

namespace unitfund {

// The number settings of a browser's language, as its Intl.NumberFormat
// writes numbers: the page hands over what the browser wrote, and the
// settings come out by the same rules as the desktop's (locale_settings.h).

// One part of a formatted number as Intl.NumberFormat.formatToParts names
// it: "integer", "group", "decimal", "fraction", "currency", "minusSign",
// "plusSign", "literal", ...
struct NumberPart {
    std::string type;
    std::string value; // UTF-8
};

struct BrowserNumberFormat {
    std::string decimal_separator;             // the "decimal" part of a plain number
    std::string thousands_separator;           // its "group" part
    std::string currency_symbol;               // the "currency" part, in the locale's own form
    std::vector<NumberPart> positive_currency; // a positive amount in the locale's currency
    std::vector<NumberPart> negative_currency; // and a negative one
};

// The ISO 4217 code of the currency of a region ("GB" -> "GBP", "DE" ->
// "EUR"), as the C library's locales give it for their territories; empty
// for a region they do not know.
std::string_view region_currency(std::string_view region);

// Each part's layout in the alphabet of currency_patterns.h: "currency" is
// 'C', the digits and their separators one 'S', "minusSign" '-', the
// space-like characters of a literal one blank, its parentheses ("(" and
// ")" of the accounting style and a hyphen), and nothing of a literal's
// other characters (the marks of writing direction); a plus sign writes
// nothing.
//   [currency £][minusSign -][integer 1] -> "C-S"   [integer 1][literal U+00A0][currency €] -> "S
//   C"
std::string currency_layout(const std::vector<NumberPart>& parts);

// The settings: the separators through separator_character (a "." default
// for the decimal, "," for the thousands), the currency symbol as it is,
// and the currency pattern numbers whose layouts look like the browser's
// (currency_pattern_like). An empty symbol keeps the default patterns.
//   en-GB: ".", ",", "£", "£1,234.50", "-£1,234.50" -> {'.', ',', "£", 0, 1}
//   de-DE: ",", ".", "€", "1.234,50 €", "-1.234,50 €" -> {',', '.', "€", 3, 8}
NumberSettings settings_from_browser(const BrowserNumberFormat& format);

} // namespace unitfund
