// The double conversions that the WebAssembly build makes with fast_float and
// {fmt} (model/number_chars_libraries.cpp, built here natively), against the
// standard library's <charconv> on the same arguments: the same text, end and
// error for every double written, the same bits, end and error for every text
// read.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_chars.h"

namespace {

using unitfund::bits_of;
using unitfund::double_of_bits;

// A written text, or the error and how far it claimed to write.
std::string outcome(std::to_chars_result result, char* first, char* last) {
    if (result.ec != std::errc())
        return "error " + std::to_string(static_cast<int>(result.ec)) + " at " +
               std::to_string(result.ptr - first) + " of " + std::to_string(last - first);
    return std::string(first, static_cast<std::size_t>(result.ptr - first));
}

enum class Form { Shortest, Scientific, Fixed };

std::string written_by_std(double value, Form form, int precision, std::size_t room) {
    std::vector<char> buffer(room);
    char* const first = buffer.data();
    char* const last = first + room;
    switch (form) {
    case Form::Shortest:
        return outcome(std::to_chars(first, last, value), first, last);
    case Form::Scientific:
        return outcome(std::to_chars(first, last, value, std::chars_format::scientific, precision),
                       first, last);
    case Form::Fixed:
        return outcome(std::to_chars(first, last, value, std::chars_format::fixed, precision),
                       first, last);
    }
    return {};
}

std::string written_by_seam(double value, Form form, int precision, std::size_t room) {
    std::vector<char> buffer(room);
    char* const first = buffer.data();
    char* const last = first + room;
    switch (form) {
    case Form::Shortest:
        return outcome(unitfund::double_to_chars(first, last, value), first, last);
    case Form::Scientific:
        return outcome(unitfund::double_to_scientific_chars(first, last, value, precision), first,
                       last);
    case Form::Fixed:
        return outcome(unitfund::double_to_fixed_chars(first, last, value, precision), first, last);
    }
    return {};
}

// What reading gave: the error, the end, and the value's bits (a value a
// failed read must leave alone starts as a marker).
std::string read_by(bool by_std, std::string_view text) {
    constexpr double marker = -12345.678;
    double value = marker;
    const char* const first = text.data();
    const char* const last = first + text.size();
    const std::from_chars_result result = by_std ? std::from_chars(first, last, value)
                                                 : unitfund::double_from_chars(first, last, value);
    return std::to_string(static_cast<int>(result.ec)) + " " + std::to_string(result.ptr - first) +
           " " + std::to_string(bits_of(value));
}

// Doubles where the forms change or carry: the ends of the range, powers of
// ten and of two and their neighbours, halves, and integers about 2^53 and
// beyond, where the fixed form's exact digits outrun the shortest.
std::vector<double> edge_doubles() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::epsilon(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  0.1,
                                  0.3,
                                  2.5,
                                  0.05,
                                  0.25,
                                  1e21,
                                  123456789012345680000.0,
                                  9007199254740993.0,
                                  1.5e300,
                                  4.9e-324};
    for (int exponent = -325; exponent <= 309; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double v : {power, std::nextafter(power, 0.0),
                               std::nextafter(power, std::numeric_limits<double>::infinity()),
                               power * 5, power * 1.5, power * 9.5})
            values.push_back(v);
    }
    for (int exponent = -1074; exponent <= 1023; ++exponent)
        values.push_back(std::ldexp(1.0, exponent));
    for (std::int64_t n = (std::int64_t{1} << 53) - 40; n < (std::int64_t{1} << 53) + 40; ++n)
        values.push_back(static_cast<double>(n));
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);
    return values;
}

// Any bit pattern, so every exponent and every NaN is as likely as 1.5.
std::vector<double> random_doubles(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(double_of_bits(random()));
    // And amounts of the kind a policy has: a few digits, two decimals.
    std::uniform_int_distribution<std::int64_t> pence(-100000000, 100000000);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<double>(pence(random)) / 100);
    return values;
}

struct WriteCase {
    std::string name;
    Form form;
    int precision;
};

// The case's name, which CTest shows as the test's last part.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class DoubleWritten : public testing::TestWithParam<WriteCase> {};

TEST_P(DoubleWritten, AsTheStandardLibraryWritesIt) {
    const WriteCase& c = GetParam();
    std::vector<double> values = edge_doubles();
    const std::vector<double> random =
        random_doubles(20000, static_cast<std::uint64_t>(20240611 + c.precision));
    values.insert(values.end(), random.begin(), random.end());
    for (const double value : values) {
        // Room for every text, and room for one character less than the text.
        const std::string whole = written_by_std(value, c.form, c.precision, 1200);
        ASSERT_EQ(written_by_seam(value, c.form, c.precision, 1200), whole)
            << "bits " << bits_of(value);
        if (!whole.empty() && !whole.starts_with("error")) {
            ASSERT_EQ(written_by_seam(value, c.form, c.precision, whole.size() - 1),
                      written_by_std(value, c.form, c.precision, whole.size() - 1))
                << "bits " << bits_of(value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DoubleWritten,
                         testing::Values(WriteCase{"shortest", Form::Shortest, 0},
                                         WriteCase{"scientific_0", Form::Scientific, 0},
                                         WriteCase{"scientific_1", Form::Scientific, 1},
                                         WriteCase{"scientific_16", Form::Scientific, 16},
                                         WriteCase{"scientific_17", Form::Scientific, 17},
                                         WriteCase{"scientific_40", Form::Scientific, 40},
                                         WriteCase{"fixed_0", Form::Fixed, 0},
                                         WriteCase{"fixed_1", Form::Fixed, 1},
                                         WriteCase{"fixed_2", Form::Fixed, 2},
                                         WriteCase{"fixed_20", Form::Fixed, 20}),
                         [](const auto& param_info) { return param_info.param.name; });

// Texts the model hands over, texts beside them, and texts a reader must stop
// in or refuse: every way a text can end, every kind of range error.
TEST(DoubleRead, AsTheStandardLibraryReadsIt) {
    std::vector<std::string> texts = {
        "",
        "-",
        "+1",
        ".",
        "-.",
        ".5",
        "5.",
        "-5.e3",
        "1e",
        "1e+",
        "1e-",
        "1E5",
        "1e+05",
        "0",
        "-0",
        "0e999999",
        "-0.0e-99999",
        "00000000000000000000000000001",
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "-1e309",
        "1e400",
        "4.9e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2e-324",
        "3e-324",
        "-1e-400",
        "1e-310",
        "0.000000000000000000000000000000001e-300",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "Infinity",
        "infinit",
        "-infinityx",
        "nan",
        "-nan",
        "NaN",
        "nan(123)",
        "nan(",
        "nan()",
        "nan(a_b)",
        "nan(a-b)",
        "0x1p3",
        "0x",
        " 1",
        "1 ",
        "1,5",
        "1.5.5",
        "e5",
        "-e5",
        "9007199254740993",
        "9007199254740992.5000000000000001",
        "0.1000000000000000055511151231257827021181583404541015625",
        std::string(400, '9'),
        "0." + std::string(400, '0') + "1",
        "1" + std::string(310, '0'),
        "7.2057594037927933e16",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
    };
    std::mt19937_64 random(7);
    const std::string alphabet = "0123456789.eE+-0000099999";
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        const std::size_t length = random() % 30;
        for (std::size_t j = 0; j < length; ++j)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    // The shortest and the 17-digit text of random doubles, read back.
    for (const double value : random_doubles(20000, 99)) {
        std::array<char, 64> buffer;
        texts.emplace_back(buffer.data(),
                           std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr);
        texts.emplace_back(buffer.data(),
                           std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::scientific, 16)
                               .ptr);
    }
    for (const std::string& text : texts)
        ASSERT_EQ(read_by(false, text), read_by(true, text)) << '"' << text << '"';
}

} // namespace
