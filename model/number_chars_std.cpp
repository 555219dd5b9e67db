// The double conversions of number_chars.h from the standard library.
#include "model/number_chars.h"

namespace unitfund {

// Forwards to std::from_chars with its default chars_format::general; on a range error `value` is
// left as it was.
std::from_chars_result double_from_chars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::to_chars_result double_to_chars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}

// `precision` is passed as given, here and in the fixed form below; it is the count of digits
// after the point.
std::to_chars_result double_to_scientific_chars(char* first, char* last, double value,
                                                int precision) {
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

std::to_chars_result double_to_fixed_chars(char* first, char* last, double value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}

} // namespace unitfund
