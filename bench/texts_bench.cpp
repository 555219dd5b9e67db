// General text and currency text beside std::to_chars with 17 significant
// digits on the same values (goal: at most 3x each).
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <limits>

#include "bench/ratio_report.h"
#include "texts/amount_text.h"

namespace {

using namespace unitfund;

// Amounts of the default policy's walk, and the odd ones a class can reach.
constexpr std::array<double, 20> amounts = {
    1000,      500,         475,        25,      940.5,
    49.5,      503.1675,    342.614175, 5.0825,  44.968325,
    1443.6675, 379.5564585, 0.1 + 0.2,  -1234.5, 1.0 / 3,
    1e20,      2.675,       5e-324,     1e300,   -544.0149649440266,
};

const NumberSettings uk{'.', ',', "\u00a3", 0, 1};

void GeneralText(benchmark::State& state) {
    for (auto _ : state)
        for (const double amount : amounts)
            benchmark::DoNotOptimize(general_text(amount, uk));
}
BENCHMARK(GeneralText);

void CurrencyText(benchmark::State& state) {
    for (auto _ : state)
        for (const double amount : amounts)
            benchmark::DoNotOptimize(currency_text(amount, uk));
}
BENCHMARK(CurrencyText);

void ToChars17(benchmark::State& state) {
    for (auto _ : state) {
        for (const double amount : amounts) {
            std::array<char, 32> buffer;
            benchmark::DoNotOptimize(std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                   amount, std::chars_format::general, 17));
            benchmark::DoNotOptimize(buffer);
        }
    }
}
BENCHMARK(ToChars17);

} // namespace

int main(int argc, char** argv) {
    return unitfund::bench::run_with_ratios(
        argc, argv,
        {{"general text / std::to_chars 17 digits", "GeneralText", "ToChars17", 3.0},
         {"currency text / std::to_chars 17 digits", "CurrencyText", "ToChars17", 3.0}});
}
