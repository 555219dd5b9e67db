#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/number_settings.h"

namespace unitfund {

// The three text forms of the amounts the window shows. They read the number
// settings and nothing else, and keep no state.
//
// Rounding, shared by general and currency text (see decimal_digits.h): the
// amount is written to 17 significant digits (correctly rounded, ties to
// even), then cut to the digits the form keeps, and the kept part is raised by
// one in its last place when the first dropped digit is 5 or more, or when it
// is 4 followed by nines up to the 15th digit (at least one) with an 8 or 9 as
// the 16th: a binary64 stored just below a decimal half rounds as that half.

// General text, 15 significant digits: fixed notation for decimal exponents
// -5 to 14 (of the rounded value), else scientific; trailing zeros dropped;
// never a thousands separator.
//   1000 -> "1000"   940.5 -> "940.5"   -0.5 -> "-0.5"   -0.0 -> "0"
//   1/3 -> "0.333333333333333"   0.00001 -> "0.00001"   1e-6 -> "1E-6"
//   1e15 -> "1E15"   999999999999999.9 -> "1E15"   1.5e-10 -> "1.5E-10"
//   544.0149649440266 -> "544.014964944027"   0.1 + 0.2 -> "0.3"
//   nan -> "Nan"   +inf -> "+Inf"   -inf -> "-Inf"
//   940.5 with "," as decimal separator -> "940,5"
std::string general_text(double amount, const NumberSettings& settings);

// "£" followed by the general text; the sign is fixed, whatever the locale.
//   1000 -> "£1000"   -0.5 -> "£-0.5"   nan -> "£Nan"
std::string pound_text(double amount, const NumberSettings& settings);

// The amount in whole units in the user's currency format: the integer
// digits written in full (zeros past the 17th), grouped in threes by the
// thousands separator, placed in the positive or negative pattern with the
// currency symbol (layouts in currency_patterns.h; a pattern number outside
// them gives the digits alone). A negative amount that rounds to zero reads
// as positive. An integer part of more than 255 digits becomes " d.dE+ddd"
// (no blank when negative), its two digits rounded by the same rules.
// With "£", positive pattern 0, negative pattern 1, "," and ".":
//   0.5 -> "£1"   2.5 -> "£3"   -0.4 -> "£0"   -0.0 -> "£0"   -1234.5 -> "-£1,235"
//   2.675 -> "£3"   0.49999999999999994 -> "£1"   1e23 -> "£99,999,999,999,999,992,000,000"
//   1e255 (9.9999999999999999e254) -> "£999,999,...,000" (255 digits)
//   1e300 -> "£ 1.0E+300"   9.96e300 -> "£ 1.0E+301"   -1.7976931348623157e308 -> "-£1.8E+308"
//   nan -> "£Nan"   +inf -> "£+Inf"   -inf -> "-£Inf"
// With "$", 0, 0: -1234.5 -> "($1,235)". With "€", 3, 8, ".": -1234.5 -> "-1.235 €".
std::string currency_text(double amount, const NumberSettings& settings);

// Any digits placed in the currency layout as currency text places its own:
// the positive or negative pattern with the currency symbol.
// With "£", 0, 1: ("2E75", false) -> "£2E75"   ("2E75", true) -> "-£2E75"
// With "€", 3, 8: ("2E75", true) -> "-2E75 €". With a pattern number outside
// the layouts: the digits alone.
std::string in_currency_layout(std::string_view digits, bool negative,
                               const NumberSettings& settings);

// Currency text to the penny: the same layout, grouping and rounding, with two
// decimals after the decimal separator. A negative amount that rounds to
// zero reads as positive; the short form and the special values are currency
// text's.
// With "£", positive pattern 0, negative pattern 1, "," and ".":
//   342.614175 -> "£342.61"   0.005 -> "£0.01"   2.675 (2.67499999999999982) -> "£2.68"
//   0.125 -> "£0.13"   -0.004 -> "£0.00"   -1234.5 -> "-£1,234.50"   999.995 -> "£1,000.00"
//   0.29 -> "£0.29"   1e23 -> "£99,999,999,999,999,992,000,000.00"
//   1e300 -> "£ 1.0E+300"   nan -> "£Nan"   -inf -> "-£Inf"
// With "€", 3, 8, "." and ",": -1234.5 -> "-1.234,50 €". With "$", 0, 0: -0.5 -> "($0.50)".
std::string currency_penny_text(double amount, const NumberSettings& settings);

// The amount in fixed notation to `decimals` places (0 to 17), rounded by the
// rules above, trailing zeros kept, with the decimal separator and no
// grouping or symbol. A negative amount that rounds to zero reads as positive.
// An integer part of more than 15 digits, and a value that is not finite, is
// written as its general text instead.
//   (1, 6) -> "1.000000"   (0.99, 6) -> "0.990000"   (1 / 1.1, 6) -> "0.909091"
//   (0.96059601, 6) -> "0.960596"   (-0.0000004, 6) -> "0.000000"   (2.5, 0) -> "3"
//   (123456789012345.6, 1) -> "123456789012345.6"   (1e15, 2) -> "1E15"   (nan, 6) -> "Nan"
//   (0.99, 6) with "," as decimal separator -> "0,990000"
std::string fixed_decimals_text(double amount, int decimals, const NumberSettings& settings);

// A ratio as a percentage to two decimals: the fixed text of 100 × ratio, a
// no-break space, "%".
//   0.103349147463853 -> "10.33 %"   0.0760526172445844 -> "7.61 %"   -0.05 -> "-5.00 %"
//   0 -> "0.00 %"   1e14 -> "1E16 %"   1.7976931348623157e308 -> "+Inf %"
//   0.5 with "," as decimal separator -> "50,00 %"
std::string percent_text(double ratio, const NumberSettings& settings);

// Decimal digits with a leading "-" when negative; no grouping.
//   0 -> "0"   -2147483648 -> "-2147483648"
std::string integer_text(std::int32_t value);

} // namespace unitfund
