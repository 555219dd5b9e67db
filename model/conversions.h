#pragma once

#include <cstdint>
#include <string_view>

#include "number_settings.h"

namespace unitfund {

// Decimal conversion of an assumption box's text, as a student types it.
//
// The text may hold, after blanks and control characters (bytes up to 32) are
// trimmed from both ends: an optional sign, digits with at most one decimal
// separator (digits on either side may be missing), an optional exponent
// "E"/"e" with an optional sign and digits; or "Inf"/"Nan" in any case after
// the optional sign. The value is the decimal number correctly rounded to the
// nearest binary64 (ties to even); too large gives an infinity, too small a
// zero or subnormal, both without error.
//
// Rejected before trimming: any thousands separator (unless it equals the
// decimal separator), and any "." when the decimal separator is not ".".
// Rejected after trimming: more than 255 bytes, and anything else.
//
// Examples with the default settings ("." and ","):
//   "1000" -> 1000        " 1000 " -> 1000       "\t60.7\n" -> 60.7
//   "5." -> 5             ".5" -> 0.5            "." -> 0       "E5" -> 0
//   "-0" -> -0.0          "1e+" -> 1             "1e400" -> +inf
//   "1e-400" -> +0.0      "-inf" -> -inf         "NaN" -> nan
//   "" "1e" "+" "1 000" "1,000" "0x10" "infinity" "--1" "1e5.5" -> error
// With "," as the decimal separator and "." as the thousands separator:
//   "0,5" -> 0.5          "0.5" -> error        "1,2,3" -> error
//
// Throws ConversionError "\"<text>\" is an invalid float", with the whole
// untrimmed text.
double decimal_from_text(std::string_view text, const NumberSettings& settings);

// Integer conversion of the Term box's text.
//
// Leading blanks and tabs are skipped, nothing at the end. Then an optional
// sign, an optional base prefix ("$", "0x", "0X", "x", "X" hexadecimal; "&"
// octal; "%" binary) and at least one digit of that base. Decimal values must
// fit the signed 64-bit range and other bases the unsigned 64-bit range; the
// result is the low 32 bits read as a signed number.
//
// Examples:
//   "5" -> 5      "  -7" -> -7     "$10" -> 16     "%101" -> 5     "&17" -> 15
//   "-$10" -> -16 "0x1F" -> 31     "3000000000" -> -1294967296
//   "2147483648" -> -2147483648    "$FFFFFFFF" -> -1
//   "" "+" "$" "5.0" "10 " "1e3" "9223372036854775808" -> error
//
// Throws ConversionError "\"<text>\" is an invalid integer"; a text longer
// than 255 bytes is invalid too.
std::int32_t integer_from_text(std::string_view text);

} // namespace unitfund
