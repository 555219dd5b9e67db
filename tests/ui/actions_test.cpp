// Save report and Copy the walk: on the window's context menu and by their
// shortcuts, from the first Reset on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include "form/layout.h"
#include "form/view.h"
#include "report/profit_run.h"
#include "report/profit_table.h"
#include "ui/caption_fit.h"
#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

// Lists each action as text, shortcut and enabled state joined by tabs, in the order
// form.actions() holds them. With Qt::ActionsContextMenu, that order is also the context menu's
// order.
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
    // With this policy the widget's own actions form its context menu, so no separate menu has to
    // be built.
    EXPECT_EQ(form.contextMenuPolicy(), Qt::ActionsContextMenu);
    // In the menu's order, those that wait for the first Reset in between.
    const auto menu = [](const char* needing_policy) {
        // Only Save report, Copy the walk and Profit test take the state passed in; every other
        // line is fixed.
        const QString state = needing_policy;
        return QStringList{"Open policy…\tCtrl+O\tenabled",
                           "Save policy…\tCtrl+Shift+S\tenabled",
                           "Save report…\tCtrl+S\t" + state,
                           "Copy the walk\tCtrl+Shift+C\t" + state,
                           "Undo the last step\tCtrl+Z\tdisabled",
                           "Years so far\tCtrl+Y\tenabled",
                           "Basis\tCtrl+B\tenabled",
                           "Profit test\tCtrl+P\t" + state,
                           "Zoom in\tCtrl++\tenabled",
                           "Zoom out\tCtrl+-\tenabled",
                           "Actual size\tCtrl+0\tenabled",
                           "Practice\tCtrl+Shift+P\tenabled",
                           "Figures to the penny\tCtrl+Shift+F\tenabled",
                           "Save results…\tCtrl+Shift+R\tdisabled",
                           "Save as exercise…\tCtrl+Shift+E\tenabled"};
    };
    // Before any Reset there is no policy, so the three actions that need one are disabled.
    EXPECT_EQ(action_lines(form), menu("disabled"));
    click(form, {"Resetbtn"});
    EXPECT_EQ(action_lines(form), menu("enabled"));
    click(form, {"premiumbtn"});
    // Index 4 is Undo in the menu above; one premium step gives it something to undo.
    EXPECT_EQ(action_lines(form)[4], "Undo the last step\tCtrl+Z\tenabled");
}

TEST(Form1Actions, CtrlShiftCCopiesTheWalk) {
    TForm1 form(uk_settings());
    form.show();
    // QTest key clicks go to the focus widget, which exists only in the active window. The ASSERT
    // stops the test before a null focus widget would be used.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Cleared first, so text left by another test cannot pass the comparison.
    QApplication::clipboard()->clear();
    click(form, {"Resetbtn", "premiumbtn"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                    Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied.toStdString(), form.presenter().walk_text().value());
    // The walk is tab-separated with a header row beginning "year" and "premium".
    EXPECT_TRUE(copied.startsWith("year\tpremium\t")) << copied.toStdString();
}

TEST(Form1Actions, CtrlSSavesTheReportWhereTheDialogSays) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(form, {"Resetbtn"});
    // The process id keeps parallel test runs apart, and the remove stops an earlier run's file
    // from passing the check.
    const QString path = QString::fromStdString(::testing::TempDir()) + "unitfund_saved_" +
                         QString::number(::getpid()) + ".html";
    QFile::remove(path);
    bool asked = false;
    // The save dialog runs its own modal loop inside keyClick, so the answer is queued on a zero
    // timer that fires from within that loop. Accepting directly ends the loop and lets keyClick
    // return. An ASSERT inside the lambda only leaves the lambda, which is why asked is checked
    // afterwards.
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
    // The file must hold exactly the report page the presenter builds.
    EXPECT_EQ(saved.readAll().toStdString(), form.presenter().report_page().value());
    QFile::remove(path);
}

// Ctrl++ three times: 130 %, every place, size and both text styles alike.
TEST(Form1Zoom, ScalesPlacesSizesAndBothFonts) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const int small = form.font().pixelSize();
    // Five presses reach 150, so each press adds 10 points from 100. Sizes scale alike: 1269×718
    // times 1.5 gives 1903.5×1077, rounded to 1904×1077, and unitlabel's 32 px becomes 48.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(form.presenter().zoom(), 150);
    EXPECT_EQ(form.size(), QSize(1904, 1077));
    EXPECT_EQ(button(form, "Resetbtn")->geometry(), QRect(48, 620, 150, 38));
    EXPECT_EQ(box(form, "Edit4")->geometry(), QRect(272, 161, 120, 35));
    EXPECT_EQ(label(form, "unitlabel")->pos(), QPoint(545, 480));
    EXPECT_EQ(label(form, "unitlabel")->font().pixelSize(), 48);
    // The message font grows with the zoom, as far as the captions still end
    // before their boxes.
    EXPECT_LE(label(form, "Label1")->font().pixelSize(), zoomed(small, 150));
    EXPECT_GE(label(form, "Label1")->font().pixelSize(), zoomed(small, 150) - 2);
    QList<QLabel*> captions;
    // Only controls of the Caption kind are gathered from the layout table for the fit check.
    for (const Control& control : controls)
        if (control.kind == ControlKind::Caption)
            captions << label(form, control.name);
    EXPECT_TRUE(captions_fit(form.font(), captions));
    // A label still fits its text on one line.
    EXPECT_EQ(label(form, "Label17")->size(),
              label(form, "Label17")->fontMetrics().size(Qt::TextSingleLine, "Premium: "));
    // Ctrl+0 returns to 100 %, undoing every scaled size above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form.size(), QSize(1269, 718));
    EXPECT_EQ(label(form, "unitlabel")->font().pixelSize(), 32);
}

TEST(Form1WhatIf, AChangedBoxIsMarkedUntilReset) {
    TForm1 form(uk_settings());
    form.show();
    // Taken before any edit, as the unmarked colour to compare against.
    const QColor white = box(form, "Edit1")->palette().color(QPalette::Base);
    click(form, {"Resetbtn"});
    // setText raises the same change signal typing does, so the box is marked without key presses.
    box(form, "Edit1")->setText("2000");
    const QColor marked = box(form, "Edit1")->palette().color(QPalette::Base);
    EXPECT_NE(marked, white);
    EXPECT_GT(marked.lightness(), 200) << "a pale background, under dark text";
    EXPECT_EQ(box(form, "Edit1")->toolTip(), "Press Reset to start the policy with this value");
    // Only the box that changed is marked; its neighbours keep the plain background.
    EXPECT_EQ(box(form, "Edit2")->palette().color(QPalette::Base), white);
    click(form, {"Resetbtn"});
    EXPECT_EQ(box(form, "Edit1")->palette().color(QPalette::Base), white);
    EXPECT_EQ(box(form, "Edit1")->toolTip(), "");
}

TEST(Form1YearsSoFar, CtrlYOpensTheSecondWindowWhichFollowsEveryStep) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(form, {"Resetbtn"});
    // A walked year and then a premium step give the two rows checked below.
    walk_year(form);
    click(form, {"premiumbtn"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    const YearsWindow* years = form.years_window();
    ASSERT_NE(years, nullptr);
    EXPECT_TRUE(years->isVisible());
    EXPECT_EQ(years->windowTitle(), "Years so far");
    const QTableWidget& table = years->table();
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.horizontalHeaderItem(13)->text(), "Unit fund at the year's end");
    EXPECT_EQ(table.item(0, 13)->text(), "£503");
    // The tooltip traces the figure: (1 − 0.05) × £500 = £475.
    EXPECT_EQ(table.item(0, 4)->toolTip(),
              "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475");
    EXPECT_EQ(table.item(1, 1)->text(), "£1000");
    // The second year's column 2 stays empty until the Button1 step fills it with £990, which the
    // open window shows without being reopened.
    EXPECT_EQ(table.item(1, 2)->text(), "");
    click(form, {"Button1"});
    EXPECT_EQ(table.item(1, 2)->text(), "£990");
}

// Ctrl+P from the main window: the last Reset's profit test, each figure
// the one the table tool's --profit prints, in the reader's terms, with its
// explanation; a later Reset brings the open window up to date.
TEST(Form1ProfitTest, CtrlPOpensTheInsurersViewOfTheLastReset) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    // Before the first Reset there is no policy, so Ctrl+P opens nothing.
    EXPECT_EQ(form.profit_window(), nullptr) << "no policy before the first Reset";
    click(form, {"Resetbtn"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    const ProfitWindow* window = form.profit_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Profit test");

    // The expected figures come from the same profit run the table tool makes, on default
    // assumptions with '.' as the decimal point and the UK settings.
    const ProfitRun tool =
        run_profit_test(default_assumption_texts('.'), "0.1", false, uk_settings());
    ASSERT_TRUE(tool.test);
    const QTableWidget& table = window->table();
    ASSERT_EQ(table.rowCount(), 5);
    // The Profit column is found by its header; -1 marks not found, and ASSERT_GT also rejects
    // column 0.
    int profit = -1;
    for (int c = 0; c < table.columnCount(); ++c)
        if (table.horizontalHeaderItem(c)->text() == "Profit")
            profit = c;
    ASSERT_GT(profit, 0);
    EXPECT_EQ(table.item(1, profit)->text().toStdString(),
              figure_text(FigureForm::Money, tool.test->rows[1].profit, uk_settings()));
    EXPECT_TRUE(table.item(1, profit)->toolTip().startsWith("Profit = "));
    const QTableWidget& summary = window->summary();
    EXPECT_EQ(summary.item(0, 0)->text(), "Net present value");
    EXPECT_EQ(summary.item(0, 1)->text().toStdString(),
              figure_text(FigureForm::Money, tool.test->npv, uk_settings()));

    // A new premium and a Reset must change the figures in the window already open, through the
    // table reference held above.
    box(form, "Edit1")->setText(QStringLiteral("2000"));
    click(form, {"Resetbtn"});
    EXPECT_NE(table.item(1, profit)->text().toStdString(),
              figure_text(FigureForm::Money, tool.test->rows[1].profit, uk_settings()));
}

} // namespace
} // namespace unitfund
