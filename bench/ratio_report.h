#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace unitfund::bench {

// A figure measured beside its baseline in the same run. A ratio with no
// baseline is an absolute time, in seconds, against a goal in seconds.
struct Ratio {
    std::string what;
    std::string measured; // benchmark names
    std::string baseline; // empty: `goal` is a time in seconds
    double goal;
};

// Google Benchmark's own table, remembering each benchmark's CPU time per
// iteration in seconds: the median when repetitions are run, otherwise the
// single measurement. CPU time, because the machine is shared: another
// process's work lengthens the real time of whichever side it hits.
class RememberingReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, so that a log or a pipe gets plain lines.
    RememberingReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            if (median || (run.run_type == Run::RT_Iteration && !medians_.contains(name))) {
                seconds_[name] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                if (median)
                    medians_[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, double>& seconds() const { return seconds_; }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> medians_;
};

// Runs the benchmarks the command line selects, then prints one line per
// figure: "ratio <what>: <value>x (goal <= <goal>x) met" or "time <what>:
// <value> us (goal < <goal> us) met", with MISSED for a goal missed. Seven
// repetitions, interleaved so that a slow moment of the machine hits both
// sides alike, unless the command line says otherwise.
inline int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleaving.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RememberingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& seconds = reporter.seconds();
    for (const Ratio& ratio : ratios) {
        const auto measured = seconds.find(ratio.measured);
        const auto baseline = seconds.find(ratio.baseline);
        if (measured == seconds.end() || (!ratio.baseline.empty() && baseline == seconds.end()))
            continue; // not selected by the command line
        if (ratio.baseline.empty()) {
            std::printf("time %s: %.3g us (goal < %.3g us) %s\n", ratio.what.c_str(),
                        measured->second * 1e6, ratio.goal * 1e6,
                        measured->second < ratio.goal ? "met" : "MISSED");
        } else {
            const double value = measured->second / baseline->second;
            std::printf("ratio %s: %.2fx (goal <= %.2gx) %s\n", ratio.what.c_str(), value,
                        ratio.goal, value <= ratio.goal ? "met" : "MISSED");
        }
    }
    return 0;
}

} // namespace unitfund::bench
