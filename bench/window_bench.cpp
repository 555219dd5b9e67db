// One policy year through the window on the offscreen platform, eight clicks
// each followed by a full repaint, beside the same window repainted eight
// times without clicks (goal: at most 1.5x): what a click costs on top of
// the painting that every frame pays anyway.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <array>

#include "bench/ratio_report.h"
#include "form/layout.h"
#include "ui/form1.h"

namespace {

using namespace unitfund;

const NumberSettings uk{'.', ',', "\u00a3", 0, 1};

// The form with a long term, so that year follows year; from age 60 the
// mortality table runs out after 41 years, so a Reset starts over every 40.
struct ShownForm {
    ShownForm() {
        form.findChild<QLineEdit*>("Edit10")->setText("1000");
        form.show();
        QApplication::processEvents();
        reset()->click();
    }
    QPushButton* button(std::string_view name) {
        return form.findChild<QPushButton*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    QPushButton* reset() { return button("Resetbtn"); }
    void frame() {
        QApplication::processEvents();
        form.repaint();
    }

    TForm1 form{uk};
};

void ClickedYear(benchmark::State& state) {
    ShownForm shown;
    std::array<QPushButton*, 8> steps{};
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i] = shown.button(step_button_names[i]);
    int years = 0;
    for (auto _ : state) {
        for (QPushButton* step : steps) {
            step->click();
            shown.frame();
        }
        if (++years == 40) {
            state.PauseTiming();
            shown.reset()->click();
            years = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(ClickedYear);

void RepaintedYear(benchmark::State& state) {
    ShownForm shown;
    for (auto _ : state)
        for (int i = 0; i < 8; ++i)
            shown.frame();
}
BENCHMARK(RepaintedYear);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window is laid out in physical pixels, as the program shows it.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    return unitfund::bench::run_with_ratios(argc, argv,
                                            {{"window year, clicked and repainted / repainted only",
                                              "ClickedYear", "RepaintedYear", 1.5}});
}
