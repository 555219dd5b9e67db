#pragma once

#include <string>

namespace unitfund {

// A magnitude as decimal digits: d.ddd... x 10^exponent. The first digit is
// never 0 and there are no trailing zeros, so 0.5 and 5000 store only "5";
// no digits at all is zero (whose exponent is 0).
struct DecimalDigits {
    std::string digits;
    int exponent = 0;

    bool is_zero() const { return digits.empty(); }
    // The digit at a position counted from the first one, '0' past the stored ones.
    char digit_at(int position) const;

    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// The magnitude of a finite amount correctly rounded to 17 significant digits,
// ties to even; the sign is ignored. Every amount text starts from these.
//   2.675 -> {"26749999999999998", 0}   -0.5 -> {"5", -1}   0.1 -> {"10000000000000001", -1}
//   1e23 -> {"99999999999999992", 22}   1000 -> {"1", 3}   0.0 -> {"", 0}
DecimalDigits seventeen_digits(double amount);

// Cuts seventeen_digits' result to `kept` significant digits (0 or fewer keeps
// none, as when rounding 0.5 to whole units). The kept part goes up by one in
// its last place when the first dropped digit is 5 or more, or when it is a 4
// followed by 9s up to and including the 15th digit (at least one 9) and the
// 16th digit is 8 or 9: an amount stored just below a decimal half rounds as
// the half. A carry out of the first digit gives a 1 one place higher.
//   {"26749999999999998", 0} kept 3 -> {"268", 0}     ({"27", 0} kept 1 -> {"3", 0})
//   {"49999999999999994", -1} kept 0 -> {"1", 0}      {"4", -1} kept 0 -> {"", 0}
//   {"49999999999999978", -1} kept 0 -> {"", 0}       (16th digit 7)
//   {"1234567890123449", 13} kept 14 -> {"12345678901234", 13}  (no 9 between)
//   {"99999999999999988", 14} kept 15 -> {"1", 15}    {"5", -1} kept -1 -> {"", 0}
DecimalDigits round_to_digits(const DecimalDigits& value, int kept);

} // namespace unitfund
