// One practice year in the window, by keyboard alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "form/layout.h"
#include "form/view.h"
#include "ui/form1.h"
#include "ui/years_window.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

// Builds the QString from the view's pointer and length rather than reading up to a terminating
// null, so a string_view that is not null-terminated converts correctly.
QString name_of(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Types into whatever widget has the focus at that moment, so the test follows the form's own
// moves of the keyboard; an ASSERT failure here returns only from this helper, and the calling
// test then goes on to its next step.
void type_and_enter(const QString& text) {
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(box), nullptr) << "the focus is in an answer box";
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

TEST(Form1Practice, AYearByKeyboard) {
    // Cleared first so that a stored figures-to-the-penny choice from an earlier run cannot decide
    // what practice shows.
    QSettings(QStringLiteral("unitfund"), QStringLiteral("unitfund")).clear();
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Ctrl+Shift+P turns practice on, and the next check shows that this also turns on the penny
    // figures.
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    const QAction* practice = form.actions()[qsizetype(FormAction::Practice)];
    ASSERT_TRUE(practice->isChecked());
    EXPECT_TRUE(form.actions()[qsizetype(FormAction::PennyFigures)]->isChecked());
    EXPECT_TRUE(form.findChild<QPushButton*>(name_of(show_me_button_name))->isVisible());
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "Resetbtn");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // Reset

    // Each step's figures typed in turn; Enter in each box checks it.
    const std::vector<std::pair<std::string_view, QStringList>> year = {
        {"premiumbtn", {"1000", "1000"}},  {"Button1", {"500", "500"}},
        {"Button2", {"500", "475", "25"}}, {"Button5", {"475", "525"}},
        {"Button7", {"150", "375"}},       {"Button3", {"508.25", "382.50"}},
        {"Button6", {"5.08", "503.17"}},   {"Button4", {"44.97", "£342.61"}},
    };
    // The form itself moves the focus to each step's button in turn, so a focus on any other
    // widget means the walk has gone off course.
    for (const auto& [button, answers] : year) {
        SCOPED_TRACE(name_of(button).toStdString());
        ASSERT_EQ(QApplication::focusWidget()->objectName(), name_of(button));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        for (const QString& answer : answers) {
            // A wrong answer is selected for retyping, its mistake named.
            type_and_enter(answer);
            // The first Button2 answer, 500, is the deliberate mistake; 475 then follows as the
            // retry.
            if (button == "Button2" && answer == "500") {
                const QLabel* mark = form.findChild<QLabel*>("bidlabel_mark");
                ASSERT_NE(mark, nullptr);
                EXPECT_TRUE(mark->text().contains("You used the offer price"))
                    << mark->text().toStdString();
                EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(),
                          "500");
            }
        }
    }
    const QLabel* sterling = form.findChild<QLabel*>("sterlinglabel");
    EXPECT_TRUE(sterling->isVisible());
    EXPECT_EQ(sterling->text(), "£342.61");
    EXPECT_EQ(form.findChild<QLabel*>("sterlinglabel_mark")->accessibleName(), "\u2714 Right");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "premiumbtn");

    // Ctrl+Y opens the years-so-far window; its score counts 17 answers as 16 figures, 15 right at
    // once and 1 (Button2's bid value) right after the wrong 500.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_NE(form.years_window(), nullptr);
    EXPECT_EQ(form.years_window()->score().text(),
              "Right first time 15, right after a retry 1, shown 0, of 16 figures");
    // Practice off: the design's texts again, the choice stored untouched.
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // The sterling label goes back to whole pounds, £343, and the stored setting is still false,
    // so practice turned the penny figures on without saving that choice.
    EXPECT_EQ(sterling->text(), "£343");
    EXPECT_FALSE(QSettings(QStringLiteral("unitfund"), QStringLiteral("unitfund"))
                     .value("display/figures_to_the_penny", false)
                     .toBool());
}

TEST(Form1Practice, FiguresToThePennyAreRememberedBetweenRuns) {
    QSettings(QStringLiteral("unitfund"), QStringLiteral("unitfund")).clear();
    {
        TForm1 form(uk_settings());
        form.actions()[qsizetype(FormAction::PennyFigures)]->trigger();
        EXPECT_EQ(form.findChild<QLabel*>("unitlabel")->text(), "£0.00");
    }
    TForm1 again(uk_settings());
    EXPECT_TRUE(again.actions()[qsizetype(FormAction::PennyFigures)]->isChecked());
    EXPECT_EQ(again.findChild<QLabel*>("unitlabel")->text(), "£0.00");
    // Cleared again so that the remembered choice does not carry into later tests.
    QSettings(QStringLiteral("unitfund"), QStringLiteral("unitfund")).clear();
}

} // namespace
} // namespace unitfund
