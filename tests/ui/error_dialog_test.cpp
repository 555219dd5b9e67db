/*
 * These tests check the critical dialog that the unit fund window raises when an input is bad or a
 * step fails. Each test sets up a DialogAnswer whose callback receives the dialog, records or
 * answers it, and can then inspect the form. Before the failing click, each test saves the value
 * texts and enabled buttons, then checks that they are unchanged afterwards. One parameterized
 * suite repeats the bad-input case for four ways of accepting OK. A death test covers Abort, and a
 * final test shows that input aimed behind the open dialog has no effect.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>

#include "ui/form1.h"
#include "ui/years_window.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

// Everything the user sees of an error dialog.
struct SeenDialog {
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // left to right
    QString default_button, escape_button;
    bool application_modal = false;
};

SeenDialog look_at(const QMessageBox& box) {
    SeenDialog seen;
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.format = box.textFormat();
    seen.icon = box.icon();
    // Buttons are sorted by their x position so the list reads left to right as the user sees
    // them, whatever order buttons() returns.
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    for (const QAbstractButton* b : buttons)
        seen.buttons << b->text();
    // When the box has no default or escape button, the field is left as an empty string rather
    // than dereferencing null.
    seen.default_button = box.defaultButton() ? box.defaultButton()->text() : QString();
    seen.escape_button = box.escapeButton() ? box.escapeButton()->text() : QString();
    seen.application_modal = box.windowModality() == Qt::ApplicationModal;
    return seen;
}

// The ways of saying OK: the button, the default button's Enter, Escape and
// the close box.
struct OkAnswer {
    const char* name;
    std::function<void(QMessageBox&)> answer;
};

// Without this, gtest would print each parameter as raw bytes; with it, failures and test names
// show the answer's name.
void PrintTo(const OkAnswer& answer, std::ostream* os) {
    *os << answer.name;
}

class AnsweredOk : public testing::TestWithParam<OkAnswer> {};

TEST_P(AnsweredOk, ABadTextInResetIsReportedAndChangesNothing) {
    TForm1 form(uk_settings());
    form.show();
    // These steps bring the form to Button2. After the dialog, Button2 must still give its known
    // £475 bid value.
    click(form, {"Resetbtn", "premiumbtn", "Button1"});
    const QStringList texts = value_texts(form);
    const QStringList enabled = enabled_buttons(form);

    box(form, "Edit1")->setText("abc");
    SeenDialog seen;
    DialogAnswer answer([&](QMessageBox& box) {
        // The dialog is captured before it is answered, because each answer closes it.
        seen = look_at(box);
        GetParam().answer(box);
    });
    click(form, {"Resetbtn"});

    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(seen.title, "unitfund");
    // U+2068 and U+2069 are the Unicode first-strong-isolate and pop-isolate marks around the
    // user's text.
    EXPECT_EQ(seen.text, "\"\u2068abc\u2069\" is an invalid float.\r\n\r\n"
                         "Press OK to ignore and risk data corruption.\r\n"
                         "Press Abort to kill the program.");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList({"&OK", "Abort"}));
    EXPECT_EQ(seen.default_button, "&OK");
    EXPECT_EQ(seen.escape_button, "&OK");
    EXPECT_TRUE(seen.application_modal);

    // The program goes on with nothing changed, and takes the next click.
    EXPECT_EQ(value_texts(form), texts);
    EXPECT_EQ(enabled_buttons(form), enabled);
    click(form, {"Button2"});
    EXPECT_EQ(label(form, "bidlabel")->text(), "£475");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnsweredOk,
    testing::Values(
        OkAnswer{"OkButton", press_ok},
        OkAnswer{"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        OkAnswer{"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        OkAnswer{"CloseBox", [](QMessageBox& box) { box.close(); }}));

TEST(ErrorDialog, AFailingStepChangesNothingAndResetStillWorks) {
    TForm1 form(uk_settings());
    // An expense growth of -100% has no logarithm: year 2's expenses fail.
    box(form, "Edit9")->setText("-1");
    click(form, {"Resetbtn"});
    walk_year(form);
    // Year one is walked, then year two up to Invest, so the next click, Button7, computes year
    // two's expenses and hits the bad growth.
    click(form, {"premiumbtn", "Button1", "Button2", "Button5"});
    const QStringList texts = value_texts(form);
    const QStringList enabled = enabled_buttons(form);

    QString message;
    DialogAnswer answer(ok_keeping_text(message));
    click(form, {"Button7"});

    ASSERT_TRUE(answer.shown);
    EXPECT_TRUE(message.startsWith("Floating point division by zero.\r\n\r\n"))
        << message.toStdString();
    EXPECT_EQ(value_texts(form), texts);
    EXPECT_EQ(enabled_buttons(form), enabled);

    // With a valid growth restored, Reset must again give year 0 with only Reset and Pay Premium
    // enabled. This shows the failure left nothing behind that blocks a new policy.
    box(form, "Edit9")->setText("0.05");
    click(form, {"Resetbtn"});
    EXPECT_EQ(label(form, "Label27")->text(), "0");
    EXPECT_EQ(enabled_buttons(form), QStringList({"Resetbtn", "premiumbtn"}));
}

TEST(ErrorDialogDeathTest, AbortEndsTheProgramAtOnceWithExitCodeZero) {
    // The block runs in a child process. Any output is accepted, and only an exit code of 0
    // passes.
    EXPECT_EXIT(
        {
            end_a_hung_child();
            TForm1 form(uk_settings());
            box(form, "Edit10")->setText("5.5");
            DialogAnswer answer([](QMessageBox& box) { dialog_button(box, "Abort")->click(); });
            click(form, {"Resetbtn"});
        },
        testing::ExitedWithCode(0), "");
}

// While the dialog is up nothing runs behind it: the keys sent to the years
// window reach no window of the program, and the menu commands that a script
// could still trigger are dropped.
TEST(ErrorDialog, NothingRunsBehindIt) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(form, {"Resetbtn", "premiumbtn", "Button1"});
    // Ctrl+Y is meant to open the years window, which the next lines require.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    const YearsWindow* years = form.years_window();
    ASSERT_NE(years, nullptr);
    QAction* undo = nullptr;
    // If several actions carry Ctrl+Z, the last one found is used.
    for (QAction* action : form.actions())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Z))
            undo = action;
    ASSERT_NE(undo, nullptr);
    const QStringList texts = value_texts(form);

    box(form, "Edit1")->setText("abc");
    int dialogs = 0;
    DialogAnswer answer([&](QMessageBox& box) {
        ++dialogs;
        // These undo attempts arrive while the dialog is up. They must neither change the values
        // nor raise a second dialog, which is why the count must stay at 1.
        QTest::keyClick(years->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        undo->trigger();
        undo->trigger();
        press_ok(box);
    });
    click(form, {"Resetbtn"});
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(value_texts(form), texts) << "no step undone";
    // An allocation still at £500 shows that Button1's step was not undone.
    EXPECT_EQ(label(form, "alloclabel")->text(), "£500");
}

} // namespace
} // namespace unitfund
