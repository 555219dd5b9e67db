#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace unitfund::testing_support {

// How a table test's case is named. Its PrintTo is both what a failure shows
// and the last part of the test's name in CTest (gtest_discover_tests puts the
// printed parameter where GoogleTest has the case's index), so it must be
// readable, unique within its table and the same from build to build:
// never the case struct's raw bytes, an address or a function.

// The name generator of a table whose cases carry their own `name`:
//   INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(...), by_case_name);
// (a lambda written in the macro's call would hide its parameter's name).
inline constexpr auto by_case_name = [](const auto& param_info) {
    return std::string(param_info.param.name);
};

// A text between double quotes: printable ASCII as it stands; a tab, CR, LF,
// NUL, quote and backslash by their C escapes; every other byte in hex, so
// that a blank, a no-break space and a thin space keep apart.
//   1 000 -> "1 000"   (tab)60.7(CR)(LF) -> "\t60.7\r\n"
//   (no-break space)5 -> "\xC2\xA05"   (empty) -> ""
inline std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\0')
            out += "\\0";
        else if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (byte >= 0x20 && byte < 0x7f)
            out += c;
        else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out + '"';
}

// The shortest text that reads back as the same double, keeping the sign of
// a zero and of a NaN, so that every stored value gets a name of its own.
//   0.1 -> "0.1"   0.49999999999999994 -> "0.49999999999999994"
//   -0.0 -> "-0"   1e300 -> "1e+300"   -inf -> "-inf"   -NaN -> "-nan"
inline std::string shortest(double value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, error == std::errc() ? end : digits);
}

} // namespace unitfund::testing_support
