// The memory of the undo history: a walk of 25, 50 and 101 years (age 0 to
// the mortality table's end) through the presenter, every step kept for
// Undo, against the same walk's policy and recorder alone, which the window
// keeps anyway. The difference is what Undo costs: per step it should stay
// the same whatever the walk's length (goal: at most 400 bytes a step).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/layout.h"
#include "form/presenter.h"
#include "form/view.h"
#include "report/explained_walk.h"

namespace {

// The bytes the heap holds for the program now, as malloc counts them.
std::int64_t live_bytes = 0;

} // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    live_bytes += static_cast<std::int64_t>(malloc_usable_size(block));
    return block;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    if (block == nullptr)
        return;
    live_bytes -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace {

using namespace unitfund;

const NumberSettings uk{'.', ',', "\u00a3", 0, 1};

// A view that keeps the boxes' texts and shows nothing.
class BoxesOnly : public FormView {
public:
    std::string box_text(std::string_view box) const override {
        const auto found = boxes_.find(box);
        return found == boxes_.end() ? std::string() : found->second;
    }
    void set_box_text(std::string_view box, const std::string& text) override {
        boxes_.insert_or_assign(std::string(box), text);
    }
    void set_text(std::string_view, const std::string&) override {}
    void set_tooltip(std::string_view, const std::string&) override {}
    void set_enabled(std::string_view, bool) override {}
    void set_focus(std::string_view) override {}
    void set_action_enabled(FormAction, bool) override {}
    void set_marked(std::string_view, bool) override {}
    void select_box(std::string_view) override {}
    void set_zoom(int) override {}
    void show_years(const TextTable&) override {}
    void update_years(const TextTable&) override {}
    void show_basis(const BasisContent&) override {}
    void update_basis(const BasisContent&) override {}
    void set_basis_note(const std::string&) override {}
    void show_profit(const ProfitContent&) override {}
    void update_profit(const ProfitContent&) override {}
    DialogChoice ask(const ErrorDialogContent&) override { return DialogChoice::Ok; }
    void end_program() override {}
    std::optional<std::string> ask_save_path(std::string_view, std::span<const SaveType>) override {
        return std::nullopt;
    }
    std::optional<std::string> ask_open_path(std::span<const SaveType>) override {
        return std::nullopt;
    }
    void copy_to_clipboard(const std::string&) override {}

private:
    std::map<std::string, std::string, std::less<>> boxes_;
};

struct Walked {
    std::int64_t bytes = 0; // what the walk added to the heap
    int steps = 0;
};

// The whole walk through the presenter from its Reset, each step undoable.
Walked presenter_walk(BoxesOnly& view, FormPresenter& presenter, int years) {
    view.set_box_text("Edit10", std::to_string(years)); // the term
    view.set_box_text("Edit13", "0");                   // the age
    presenter.click(reset_button_name);
    Walked walked;
    const std::int64_t before = live_bytes;
    for (bool ran = true; ran;) {
        ran = false;
        for (const Step step : all_steps) {
            if (presenter.policy().available().contains(step)) {
                presenter.click(step_button_name(step));
                ++walked.steps;
                ran = true;
            }
        }
    }
    walked.bytes = live_bytes - before;
    return walked;
}

// The same walk's policy and recorder, without the presenter.
std::int64_t recorder_walk(const AssumptionTexts& texts) {
    Policy policy;
    policy.reset(texts, uk);
    const std::int64_t before = live_bytes;
    WalkRecorder recorder;
    for (bool ran = true; ran;) {
        ran = false;
        for (const Step step : all_steps) {
            if (policy.available().contains(step)) {
                const StepResult result = policy.run(step);
                recorder.add(step, result, policy.state(), uk);
                ran = true;
            }
        }
    }
    const std::int64_t bytes = live_bytes - before;
    benchmark::DoNotOptimize(recorder);
    return bytes;
}

std::map<int, double> bytes_per_step; // by the walk's years, from the last run

void UndoHistory(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    AssumptionTexts texts = default_assumption_texts();
    for (const AssumptionInfo& info : assumption_infos) {
        if (info.edit_name == "Edit10")
            texts[static_cast<std::size_t>(info.box)] = std::to_string(years);
        if (info.edit_name == "Edit13")
            texts[static_cast<std::size_t>(info.box)] = std::to_string(0);
    }
    std::int64_t history = 0;
    int steps = 0;
    for (auto _ : state) {
        BoxesOnly view;
        FormPresenter presenter(view, uk, "unitfund");
        presenter.start();
        const Walked walked = presenter_walk(view, presenter, years);
        state.PauseTiming();
        history = walked.bytes - recorder_walk(texts);
        steps = walked.steps;
        state.ResumeTiming();
    }
    bytes_per_step[years] = static_cast<double>(history) / steps;
    state.counters["steps"] = steps;
    state.counters["history_bytes"] = static_cast<double>(history);
    state.counters["bytes_per_step"] = bytes_per_step[years];
}
BENCHMARK(UndoHistory)->Arg(25)->Arg(50)->Arg(101)->Unit(benchmark::kMillisecond);

} // namespace

// The figures, then one line for the goal, as the other benchmarks end.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    constexpr double goal = 400;
    const auto longest = bytes_per_step.find(101);
    if (longest != bytes_per_step.end()) {
        const auto shortest = bytes_per_step.find(25);
        std::printf("size undo history of the 101-year walk: %.0f bytes a step, %.0f a step over "
                    "25 years (goal <= %.0f bytes a step) %s\n",
                    longest->second, shortest == bytes_per_step.end() ? 0.0 : shortest->second,
                    goal, longest->second <= goal ? "met" : "MISSED");
    }
    return 0;
}
