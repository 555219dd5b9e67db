// Draws the window as the README shows it: after one policy year with the
// default inputs, in United Kingdom settings. scripts/screenshot runs it on
// the offscreen platform and writes docs/screenshot.png. For a look at the
// classroom actions it takes, after the output's name:
//   --zoom PERCENT       the window at that zoom
//   --what-if            Premiums retyped as 2000 after the year
//   --years FILE.png     the "Years so far" window as well
//   --screen FILE.png    the whole screen, where the window opened on it
//   --save-dialog FILE.png  the "Save report…" dialog, as it opens
//   --policy FILE        that policy file opened, Reset, and a year walked
//   --basis FILE.png     the "Basis" window as well

#include <cstdio>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "form/layout.h"
#include "ui/form1.h"

namespace {

QString argument(const char* text) {
    return QString::fromLocal8Bit(text);
}

} // namespace

int main(int argc, char* argv[]) {
    const auto usage = [&] {
        std::fprintf(stderr,
                     "usage: %s OUTPUT.png [--zoom PERCENT] [--what-if] [--years FILE.png] "
                     "[--screen FILE.png] [--save-dialog FILE.png] [--policy FILE] "
                     "[--basis FILE.png] [--profit FILE.png]\n",
                     argv[0]);
        return 2;
    };
    if (argc < 2)
        return usage();
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    unitfund::TForm1 form({'.', ',', "£", 0, 1});
    form.show();
    const auto click = [&form](std::string_view name) {
        form.findChild<QPushButton*>(QString::fromUtf8(name.data(), qsizetype(name.size())))
            ->click();
    };
    const auto walk_a_year = [&] {
        click(unitfund::reset_button_name);
        for (const std::string_view name : unitfund::step_button_names)
            click(name);
    };
    walk_a_year();

    const auto act = [&form](unitfund::FormAction action) {
        form.actions()[static_cast<qsizetype>(action)]->trigger();
    };
    QString years, screen, dialog, basis, profit;
    for (int a = 2; a < argc; ++a) {
        const std::string_view option = argv[a];
        if (option == "--what-if") {
            form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("2000"));
        } else if (a + 1 < argc && option == "--zoom") {
            const int zoom = argument(argv[++a]).toInt();
            act(unitfund::FormAction::ActualSize);
            for (int z = 100; z < zoom; z += unitfund::zoom_step)
                act(unitfund::FormAction::ZoomIn);
            for (int z = 100; z > zoom; z -= unitfund::zoom_step)
                act(unitfund::FormAction::ZoomOut);
        } else if (a + 1 < argc && option == "--years") {
            years = argument(argv[++a]);
        } else if (a + 1 < argc && option == "--screen") {
            screen = argument(argv[++a]);
        } else if (a + 1 < argc && option == "--save-dialog") {
            dialog = argument(argv[++a]);
        } else if (a + 1 < argc && option == "--policy") {
            form.open_policy(argv[++a]);
            walk_a_year();
        } else if (a + 1 < argc && option == "--basis") {
            basis = argument(argv[++a]);
        } else if (a + 1 < argc && option == "--profit") {
            profit = argument(argv[++a]);
        } else {
            return usage();
        }
    }
    QApplication::processEvents();
    bool saved = form.grab().save(argument(argv[1]));
    if (!years.isEmpty()) {
        act(unitfund::FormAction::YearsSoFar);
        QApplication::processEvents();
        saved &= const_cast<unitfund::YearsWindow*>(form.years_window())->grab().save(years);
    }
    if (!basis.isEmpty()) {
        act(unitfund::FormAction::Basis);
        QApplication::processEvents();
        saved &= form.basis_window()->grab().save(basis);
    }
    if (!profit.isEmpty()) {
        act(unitfund::FormAction::ProfitTest);
        QApplication::processEvents();
        saved &= const_cast<unitfund::ProfitWindow*>(form.profit_window())->grab().save(profit);
    }
    if (!screen.isEmpty())
        saved &= form.screen()->grabWindow(0).save(screen);
    if (!dialog.isEmpty()) {
        QTimer::singleShot(300, [&] {
            if (auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                saved &= box->grab().save(dialog);
                box->reject();
            } else {
                saved = false;
            }
        });
        act(unitfund::FormAction::SaveReport);
    }
    return saved ? 0 : 1;
}
