// Draws the window as the README shows it: after one policy year with the
// default inputs, in United Kingdom settings. scripts/screenshot runs it on
// the offscreen platform and writes docs/screenshot.png.

#include <cstdio>

#include <QApplication>
#include <QPushButton>

#include "ui/form1.h"
#include "form/layout.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    unitfund::TForm1 form({'.', ',', "£", 0, 1});
    form.show();
    const auto click = [&form](std::string_view name) {
        form.findChild<QPushButton*>(QString::fromUtf8(name.data(), qsizetype(name.size())))
            ->click();
    };
    click(unitfund::reset_button_name);
    for (const std::string_view name : unitfund::step_button_names)
        click(name);
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
