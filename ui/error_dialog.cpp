#include "ui/error_dialog.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "texts/error_message.h"

namespace unitfund {

void ErrorDialog::report(std::string_view message) {
    if (reporting_)
        std::_Exit(0);
    reporting_ = true;

    QMessageBox box(parent_);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QCoreApplication::applicationName());
    // The message quotes what the user typed: show it as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(error_dialog_text(message)));
    // One role for both buttons, so that no platform's button order puts
    // Abort first.
    QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::ActionRole);
    QPushButton* abort = box.addButton(QStringLiteral("Abort"), QMessageBox::ActionRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();

    if (box.clickedButton() == abort)
        std::_Exit(0);
    reporting_ = false;
}

} // namespace unitfund
