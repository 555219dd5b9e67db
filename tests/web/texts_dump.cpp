// Prints what the libraries make of each fuzz seed and of random texts: every
// number read (its bits, or the message), every amount text, and for a set of
// assumption texts the walk's table and the whole report, with its profit
// test and chart. Built natively and for WebAssembly, the two outputs must be
// the same byte for byte (tests/web/same_texts.sh).
//   texts_dump SEED_DIR... : for each folder of fuzz/corpus, read as its fuzz
//   target reads a seed; then the random cases, the same on every platform.
#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/seeds.h"
#include "model/assumptions.h"
#include "model/conversions.h"
#include "model/errors.h"
#include "model/number_chars.h"
#include "model/profit_test.h"
#include "report/html_report.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "texts/amount_text.h"
#include "texts/decimal_digits.h"
#include "texts/shortest_text.h"

namespace {

using namespace unitfund;

std::ostream& out = std::cout;

void print_decimal(std::string_view text, const NumberSettings& settings) {
    try {
        out << "  decimal " << bits_of(decimal_from_text(text, settings)) << '\n';
    } catch (const PolicyError& error) {
        out << "  decimal refused: " << error.message() << '\n';
    }
}

void print_integer(std::string_view text) {
    try {
        out << "  integer " << integer_from_text(text) << '\n';
    } catch (const PolicyError& error) {
        out << "  integer refused: " << error.message() << '\n';
    }
}

// An outcome by name: the numbers of the errors are each C library's own.
std::string_view error_name(std::errc error) {
    if (error == std::errc())
        return "ok";
    switch (error) {
    case std::errc::invalid_argument:
        return "invalid";
    case std::errc::result_out_of_range:
        return "out of range";
    case std::errc::value_too_large:
        return "too large";
    default:
        return "other";
    }
}

// What the conversions of number_chars.h themselves give, every form and
// outcome: the one place where the two builds use different code.
void print_chars(double value) {
    std::array<char, 400> buffer;
    const auto written = [&buffer](std::to_chars_result result) {
        return result.ec == std::errc() ? std::string(buffer.data(), result.ptr)
                                        : std::string(error_name(result.ec));
    };
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    out << "  chars " << written(double_to_chars(first, last, value));
    for (const int precision : {0, 1, 16})
        out << " | " << written(double_to_scientific_chars(first, last, value, precision));
    for (const int precision : {0, 1, 2})
        out << " | " << written(double_to_fixed_chars(first, last, value, precision));
    out << '\n';
}

void print_read(std::string_view text) {
    double value = -1.5; // left alone by a failed read
    const std::from_chars_result read =
        double_from_chars(text.data(), text.data() + text.size(), value);
    out << "  read " << error_name(read.ec) << ' ' << (read.ptr - text.data()) << ' '
        << bits_of(value) << '\n';
}

void print_amount(double amount, const NumberSettings& settings) {
    out << "  amount " << bits_of(amount) << '\n'
        << "  general " << general_text(amount, settings) << '\n'
        << "  pound " << pound_text(amount, settings) << '\n'
        << "  currency " << currency_text(amount, settings) << '\n'
        << "  shortest " << shortest_text(amount) << '\n';
    if (std::isfinite(amount)) {
        const DecimalDigits digits = seventeen_digits(amount);
        out << "  digits " << digits.digits << " e" << digits.exponent << '\n';
    }
}

void print_policy(const AssumptionTexts& texts, const NumberSettings& settings) {
    const PolicyWalk walk = walk_policy(texts, settings);
    out << table_text(walk.rows, settings);
    out << "  stop: " << walk.failure.value_or("none") << '\n';
    // The report walks again, with every explanation, and runs the profit
    // test and draws the chart when the term ran.
    const ReportContent content =
        report_content(texts, default_risk_discount_text(settings), false, settings);
    out << html_report(content, settings) << '\n';
}

// --- The seeds, read as each fuzz target reads them ------------------------

const std::uint8_t* bytes(const std::string& data) {
    return reinterpret_cast<const std::uint8_t*>(data.data());
}

void decimal_seed(const std::string& data) {
    const std::optional<fuzzing::DecimalSeed> seed =
        fuzzing::decimal_seed(bytes(data), data.size());
    if (!seed)
        return;
    print_decimal(seed->text, seed->settings);
    print_decimal(seed->text, NumberSettings{});
}

void integer_seed(const std::string& data) {
    print_integer(data);
}

void amount_seed(const std::string& data) {
    const fuzzing::AmountSeed seed = fuzzing::amount_seed(bytes(data), data.size());
    print_amount(seed.amount, seed.settings);
    out << "  integer text " << integer_text(seed.integer) << '\n';
}

void walk_seed(const std::string& data) {
    const fuzzing::WalkSeed seed = fuzzing::walk_seed(bytes(data), data.size());
    print_policy(seed.texts, seed.settings);
}

void seeds(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::string kind = folder.filename().string();
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string data{std::istreambuf_iterator<char>(in), {}};
        out << kind << ' ' << file.filename().string() << '\n';
        if (kind == "decimal")
            decimal_seed(data);
        else if (kind == "integer")
            integer_seed(data);
        else if (kind == "amount_text")
            amount_seed(data);
        else if (kind == "walk")
            walk_seed(data);
    }
}

// --- Random cases -----------------------------------------------------------

// SplitMix64: the same numbers from every C++ library, unlike the standard
// distributions.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    char from(std::string_view characters) { return characters[below(characters.size())]; }

private:
    std::uint64_t state_;
};

// A text that is mostly a number: digits, a point or comma, an exponent.
std::string numberish_text(Random& random) {
    std::string text;
    if (random.below(4) == 0)
        text += random.from("+- ");
    const std::size_t digits = random.below(25);
    for (std::size_t i = 0; i < digits; ++i)
        text += random.below(3) == 0 ? '0' : random.from("0123456789");
    if (random.below(2) == 0)
        text += random.from("..,");
    for (std::size_t i = random.below(20); i > 0; --i)
        text += random.from("0123456789");
    if (random.below(3) == 0) {
        text += random.from("eE");
        if (random.below(2) == 0)
            text += random.from("+-");
        for (std::size_t i = random.below(5); i > 0; --i)
            text += random.from("0123456789");
    }
    if (random.below(10) == 0)
        text += random.from(" x\t");
    return text;
}

// An amount of any size: a random bit pattern, or pounds and pence.
double random_amount(Random& random) {
    if (random.below(2) == 0)
        return double_of_bits(random.next());
    const auto pence = static_cast<std::int64_t>(random.below(200000001)) - 100000000;
    return static_cast<double>(pence) / std::pow(10.0, static_cast<double>(random.below(5)));
}

NumberSettings random_settings(Random& random) {
    NumberSettings settings;
    settings.decimal_separator = random.below(2) == 0 ? '.' : ',';
    settings.thousands_separator = settings.decimal_separator == '.' ? ',' : random.from(". '");
    settings.currency_symbol = random.below(2) == 0 ? "\u00a3" : "\u20ac";
    settings.positive_currency_pattern = static_cast<int>(random.below(4));
    settings.negative_currency_pattern = static_cast<int>(random.below(16));
    return settings;
}

// A policy near the default one: each box's default, or a value about it.
AssumptionTexts random_texts(Random& random, char decimal) {
    AssumptionTexts texts = default_assumption_texts(decimal);
    for (std::string& text : texts) {
        if (random.below(3) != 0)
            continue;
        const double factor = static_cast<double>(random.below(400)) / 100;
        std::string value = shortest_text(std::round(factor * 1000) / 1000 * 0.5 +
                                          static_cast<double>(random.below(3)));
        std::replace(value.begin(), value.end(), '.', decimal);
        text = random.below(20) == 0 ? numberish_text(random) : value;
    }
    // A term of a few years keeps the report short.
    texts[static_cast<std::size_t>(AssumptionBox::Term)] = std::to_string(1 + random.below(12));
    return texts;
}

void random_cases() {
    Random random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = numberish_text(random);
        NumberSettings settings;
        settings.decimal_separator = random.below(2) == 0 ? '.' : ',';
        settings.thousands_separator = settings.decimal_separator == '.' ? ',' : '.';
        out << "text " << text << '\n';
        print_decimal(text, settings);
        print_integer(text);
        print_read(text);
    }
    for (int i = 0; i < 20000; ++i) {
        out << "random amount " << i << '\n';
        // One draw after the other: an argument list would leave their order open.
        const double amount = random_amount(random);
        print_amount(amount, random_settings(random));
        print_chars(amount);
    }
    for (int i = 0; i < 100; ++i) {
        const NumberSettings settings = random_settings(random);
        out << "random policy " << i << '\n';
        print_policy(random_texts(random, settings.decimal_separator), settings);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // The texts typed in a browser are UTF-8: natively too, for the same report.
    std::setlocale(LC_ALL, "C.UTF-8");
    for (int i = 1; i < argc; ++i)
        seeds(argv[i]);
    random_cases();
    out.flush();
    return out ? 0 : 1;
}
