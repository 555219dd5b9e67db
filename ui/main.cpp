#include <QApplication>

#include <memory>

#include "report/replace_file.h"
#include "texts/locale_settings.h"
#include "ui/form1.h"
#include "ui/start_up.h"

int main(int argc, char* argv[]) {
    unitfund::ignore_file_size_signal();
    // The window is laid out in physical pixels: no scaling for the screen.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const unitfund::NumberSettings settings = unitfund::read_locale_settings();
    const std::unique_ptr<QApplication> app = unitfund::start_application(argc, argv);
    unitfund::TForm1 Form1(settings);
    // `unitfund FILE` opens the policy file first (Qt has taken its own options).
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        Form1.open_policy(arguments[1].toStdString());
    Form1.show();
    return app->exec();
}
