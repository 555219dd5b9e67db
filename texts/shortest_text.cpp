#include "texts/shortest_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "model/number_chars.h"

namespace unitfund {

std::string shortest_text(double value) {
    // to_chars would write "-nan" for a NaN with its sign bit set; a
    // NaN's sign carries no meaning, and readers expect the one spelling.
    if (std::isnan(value))
        return "nan";
    std::array<char, 32> buffer; // the longest shortest form is 24 characters
    char* const end = double_to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

} // namespace unitfund
