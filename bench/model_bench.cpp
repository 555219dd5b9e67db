// The policy model: the decimal conversion beside std::from_chars on the
// same texts (goal: at most 2x), and one policy year, Reset and the eight
// steps (goal: under 2 microseconds).
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string_view>

#include "bench/ratio_report.h"
#include "model/assumptions.h"
#include "model/conversions.h"
#include "model/policy.h"

namespace {

using namespace unitfund;

// What the boxes hold: the defaults, what a teacher types, and the odd forms
// the conversion accepts. Texts it rejects are left out: their cost is that
// of the exception, paid once per error dialog.
constexpr std::array<std::string_view, 24> texts = {
    "1000",
    "0.5",
    "0.99",
    "0.05",
    "0.01",
    "0.07",
    "0.02",
    "150",
    "30",
    "5000",
    "60",
    "60.7",
    "123456.789",
    "0.000001",
    "3.14159265358979",
    "1e400",
    "1e-400",
    "-0",
    "2.2250738585072014e-308",
    "4.9e-324",
    "inf",
    "NaN",
    ".5",
    "1E15",
};

void DecimalFromText(benchmark::State& state) {
    const NumberSettings settings;
    for (auto _ : state)
        for (const std::string_view text : texts)
            benchmark::DoNotOptimize(decimal_from_text(text, settings));
}
BENCHMARK(DecimalFromText);

void FromChars(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : texts) {
            double value = 0;
            benchmark::DoNotOptimize(
                std::from_chars(text.data(), text.data() + text.size(), value));
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(FromChars);

void PolicyYear(benchmark::State& state) {
    const AssumptionTexts boxes = default_assumption_texts();
    const NumberSettings settings;
    Policy policy;
    for (auto _ : state) {
        policy.reset(boxes, settings);
        benchmark::DoNotOptimize(policy.payPremium());
        benchmark::DoNotOptimize(policy.allocateUnits());
        benchmark::DoNotOptimize(policy.buyUnits());
        benchmark::DoNotOptimize(policy.invest());
        benchmark::DoNotOptimize(policy.payExpenses());
        benchmark::DoNotOptimize(policy.rollOneYear());
        benchmark::DoNotOptimize(policy.payAmc());
        benchmark::DoNotOptimize(policy.deathBenefit());
    }
}
BENCHMARK(PolicyYear);

} // namespace

int main(int argc, char** argv) {
    return unitfund::bench::run_with_ratios(
        argc, argv,
        {{"decimal conversion / std::from_chars", "DecimalFromText", "FromChars", 2.0},
         {"one policy year in the model", "PolicyYear", "", 2e-6}});
}
