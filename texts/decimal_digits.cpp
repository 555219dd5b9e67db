#include "texts/decimal_digits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "model/number_chars.h"

namespace unitfund {

namespace {

constexpr int significant_digits = 17;

// Positions (from the first digit) that the "stored just below a half" rule
// looks at: the nines must reach the third-to-last digit, and the
// second-to-last must be 8 or 9.
constexpr int last_nine_position = significant_digits - 3;
constexpr int near_half_tell_position = significant_digits - 2;

void drop_trailing_zeros(std::string& digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

bool rounds_up(const DecimalDigits& value, int first_dropped) {
    const char dropped = value.digit_at(first_dropped);
    if (dropped >= '5') {
        return true;
    }
    if (dropped != '4' || first_dropped + 1 > last_nine_position) {
        return false;
    }
    for (int position = first_dropped + 1; position <= last_nine_position; ++position) {
        if (value.digit_at(position) != '9') {
            return false;
        }
    }
    const char tell = value.digit_at(near_half_tell_position);
    return tell == '8' || tell == '9';
}

} // namespace

char DecimalDigits::digit_at(int position) const {
    if (position < 0 || position >= static_cast<int>(digits.size())) {
        return '0';
    }
    return digits[static_cast<std::size_t>(position)];
}

DecimalDigits seventeen_digits(double amount) {
    if (!std::isfinite(amount)) {
        throw std::invalid_argument("seventeen_digits needs a finite amount");
    }
    if (amount == 0.0) {
        return {};
    }
    // "d.dddddddddddddddde+ddd" at most: 1 + 1 + 16 + 5 characters.
    std::array<char, 32> buffer{};
    const auto written = double_to_scientific_chars(buffer.data(), buffer.data() + buffer.size(),
                                                    std::fabs(amount), significant_digits - 1);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(written.ptr - buffer.data()));

    const auto e = text.find('e');
    DecimalDigits result;
    result.digits.reserve(significant_digits);
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            result.digits.push_back(c);
        }
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') {
        exponent.remove_prefix(1); // from_chars takes a '-' but not a '+'
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
    drop_trailing_zeros(result.digits);
    return result;
}

DecimalDigits round_to_digits(const DecimalDigits& value, int kept) {
    if (value.is_zero() || kept >= static_cast<int>(value.digits.size())) {
        return value;
    }
    if (kept < 0) {
        return {}; // even the first dropped digit is a leading 0
    }
    DecimalDigits result{value.digits.substr(0, static_cast<std::size_t>(kept)), value.exponent};
    if (rounds_up(value, kept)) {
        // Add one in the last kept place; the nines it turns into zeros go.
        while (!result.digits.empty() && result.digits.back() == '9') {
            result.digits.pop_back();
        }
        if (result.digits.empty()) {
            return {"1", value.exponent + 1};
        }
        ++result.digits.back();
    }
    drop_trailing_zeros(result.digits);
    if (result.digits.empty()) {
        result.exponent = 0;
    }
    return result;
}

} // namespace unitfund
