// Save report and Copy the walk: on the window's context menu and by their
// shortcuts, from the first Reset on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include "form/view.h"
#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

QStringList action_lines(const QWidget& form) {
    QStringList lines;
    for (const QAction* action : form.actions())
        lines << action->text() + "\t" + action->shortcut().toString() + "\t" +
                     (action->isEnabled() ? "enabled" : "disabled");
    return lines;
}

TEST(Form1Actions, OnTheContextMenuFromTheFirstReset) {
    TForm1 form(uk_settings());
    form.show();
    EXPECT_EQ(form.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(action_lines(form), QStringList({"Save report…\tCtrl+S\tdisabled",
                                               "Copy the walk\tCtrl+Shift+C\tdisabled"}));
    click(form, {"Resetbtn"});
    EXPECT_EQ(action_lines(form), QStringList({"Save report…\tCtrl+S\tenabled",
                                               "Copy the walk\tCtrl+Shift+C\tenabled"}));
}

TEST(Form1Actions, CtrlShiftCCopiesTheWalk) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::clipboard()->clear();
    click(form, {"Resetbtn", "premiumbtn"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied.toStdString(), form.presenter().walk_text().value());
    EXPECT_TRUE(copied.startsWith("year\tpremium\t")) << copied.toStdString();
}

TEST(Form1Actions, CtrlSSavesTheReportWhereTheDialogSays) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(form, {"Resetbtn"});
    const QString path = QString::fromStdString(::testing::TempDir()) + "unitfund_saved_" +
                         QString::number(::getpid()) + ".html";
    QFile::remove(path);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no save dialog is up";
        asked = true;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->windowTitle(), "Save report");
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(asked);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), form.presenter().report_page().value());
    QFile::remove(path);
}

} // namespace
} // namespace unitfund
