// The Basis window and Open policy… / Save policy… in the Qt window: the
// file dialogs answered from inside their own event loops.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

// The process id and the given name keep parallel runs from sharing a file under gtest's temporary
// directory.
QString temp_path(const char* name) {
    return QString::fromStdString(::testing::TempDir()) + "unitfund_" +
           QString::number(::getpid()) + "_" + name;
}

// The next file dialog, once it is up, is given `path` and accepted.
void answer_file_dialog(const QString& title, const QString& path, bool& asked) {
    // The zero timer fires inside the file dialog's own modal loop, which the key press starts.
    // title and path are captured by value because the lambda runs after this function returns, so
    // asked must outlive the dialog.
    QTimer::singleShot(0, [title, path, &asked] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog is up";
        asked = true;
        EXPECT_EQ(dialog->windowTitle(), title);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Policy file (*.unitfund)"});
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
}

// Matches buttons by their shown text, taken from basis_button_texts at the enum's index; it gives
// nullptr when no button carries that text.
QPushButton* basis_button(const QWidget& window, BasisButton which) {
    const QString text = qtext(basis_button_texts[static_cast<std::size_t>(which)]);
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Keys go to the focus in the window, or to the window.
void key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // QTest sends to the focus widget; without one the window itself takes the key, so keyClick
    // always has a target.
    QApplication::setActiveWindow(&window);
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus ? focus : &window, key, modifiers);
}

// Builds the form with UK settings, shows it and waits until it is active, so key presses reach
// it.
struct Shown {
    TForm1 form{uk_settings()};
    Shown() {
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Each call presses Ctrl+B and returns the window the form then holds.
    BasisWindow& basis() {
        key(form, Qt::Key_B, Qt::ControlModifier);
        EXPECT_NE(form.basis_window(), nullptr);
        return *form.basis_window();
    }
};

TEST(BasisWindowQt, CtrlBOpensItAndItsEditsReachTheWindow) {
    Shown s;
    BasisWindow& window = s.basis();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Basis");
    EXPECT_EQ(window.years().columnCount(), 4);

    basis_button(window, BasisButton::AddYear)->click();
    basis_button(window, BasisButton::AddYear)->click();
    ASSERT_EQ(window.years().rowCount(), 2);
    // Years are numbered from 1 in a read-only first column.
    EXPECT_EQ(window.years().item(1, 0)->text(), "2");
    EXPECT_FALSE(window.years().item(1, 0)->flags() & Qt::ItemIsEditable);
    window.years().item(0, 1)->setText("0.75"); // as the user's edit ends
    window.years().item(1, 1)->setText("1.05");
    // Once allocations come per year from the Basis window, the boxes they replace, Edit2 and
    // Edit12, are disabled with a tooltip saying so; Edit7 stays enabled.
    EXPECT_FALSE(box(s.form, "Edit2")->isEnabled());
    EXPECT_FALSE(box(s.form, "Edit12")->isEnabled());
    EXPECT_EQ(box(s.form, "Edit2")->toolTip(), qtext(replaced_box_tooltip));
    EXPECT_TRUE(box(s.form, "Edit7")->isEnabled());

    // A choice enables the text it needs.
    auto* all_ages = window.findChild<QLineEdit*>("basis_all_ages");
    EXPECT_FALSE(all_ages->isEnabled());
    // The choice is found by its text, the second entry of mortality_choices.
    for (QRadioButton* radio : window.findChildren<QRadioButton*>())
        if (radio->text() == qtext(mortality_choices[1].text))
            radio->click();
    EXPECT_TRUE(all_ages->isEnabled());
    QTest::keyClicks(all_ages, "0.02");

    // Two columns from a spreadsheet, pasted.
    QApplication::clipboard()->setText("age\tq\n60\t0.03\n61\t0.035\n");
    basis_button(window, BasisButton::PasteAges)->click();
    ASSERT_EQ(window.ages().rowCount(), 2);
    EXPECT_EQ(window.ages().item(1, 1)->text(), "0.035");

    // Reset reads the Basis window into the policy: one allocation per year row, the all-ages rate
    // and the pasted ages.
    click(s.form, {"Resetbtn"});
    const Basis& basis = s.form.presenter().policy().basis();
    EXPECT_EQ(basis.allocations, (std::vector<double>{0.75, 1.05}));
    EXPECT_EQ(basis.mortality.all_ages, 0.02);
    EXPECT_EQ(basis.mortality.ages, (std::vector<AgeRate>{{60, 0.03}, {61, 0.035}}));
    EXPECT_EQ(window.findChild<QLabel*>("basis_note")->text(), "");

    // A change after Reset is noted as not yet in use; removing the last year enables Edit2 again
    // and clears its tooltip.
    basis_button(window, BasisButton::RemoveYear)->click();
    EXPECT_EQ(window.findChild<QLabel*>("basis_note")->text(), qtext(changed_basis_note));
    basis_button(window, BasisButton::RemoveYear)->click();
    EXPECT_TRUE(box(s.form, "Edit2")->isEnabled());
    EXPECT_EQ(box(s.form, "Edit2")->toolTip(), "");
}

// The focus mark of the main window, in the Basis window too: a frame two
// pixels outside whichever control has the focus, following a Tab.
TEST(BasisWindowQt, ShowsTheFocusMarkAroundTheFocusedControl) {
    Shown s;
    BasisWindow& window = s.basis();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QWidget* ring = window.findChild<QWidget*>("focus_ring");
    ASSERT_NE(ring, nullptr);
    for (QWidget* control : {static_cast<QWidget*>(basis_button(window, BasisButton::AddYear)),
                             static_cast<QWidget*>(&window.years())}) {
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ring->isVisible()) << control->objectName().toStdString();
        // The frame is the control's rectangle in window coordinates grown by 2 on each side: a
        // control at (10, 20) sized 80×30 gives a frame at (8, 18) sized 84×34.
        EXPECT_EQ(
            ring->geometry(),
            QRect(control->mapTo(&window, QPoint(0, 0)), control->size()).adjusted(-2, -2, 2, 2))
            << control->objectName().toStdString();
    }
}

TEST(BasisWindowQt, CtrlShiftSSavesThePolicyAndCtrlOOpensItAgain) {
    const QString path = temp_path("saved.unitfund");
    QFile::remove(path);
    {
        Shown s;
        BasisWindow& window = s.basis();
        basis_button(window, BasisButton::AddYear)->click();
        window.years().item(0, 2)->setText("150");
        box(s.form, "Edit10")->setText("4");
        bool asked = false;
        answer_file_dialog("Save policy", path, asked);
        // Sent to the Basis window, the shortcut still saves the main window's policy.
        key(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // from the Basis window
        ASSERT_TRUE(asked);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll().toStdString(), s.form.presenter().policy_text().value());
    }
    Shown s;
    bool asked = false;
    answer_file_dialog("Open policy", path, asked);
    key(s.form, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(asked);
    EXPECT_EQ(box(s.form, "Edit10")->text(), "4");
    // The opened file brings its per-year allocations, so Edit7 is disabled, and only Reset is
    // enabled until the policy starts.
    EXPECT_FALSE(box(s.form, "Edit7")->isEnabled());
    EXPECT_EQ(enabled_buttons(s.form), QStringList{"Resetbtn"}) << "nothing is pressed";
    BasisWindow& window = s.basis();
    ASSERT_EQ(window.years().rowCount(), 1);
    EXPECT_EQ(window.years().item(0, 2)->text(), "150");
    QFile::remove(path);
}

TEST(BasisWindowQt, ABadFileIsTheErrorDialogAndTheBoxesStay) {
    const QString path = temp_path("bad.unitfund");
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[assumptions]\npremium = \"2000\"\n");
    bad.close();
    Shown s;
    QString text;
    DialogAnswer answer(ok_keeping_text(text));
    s.form.open_policy(path.toStdString());
    EXPECT_TRUE(answer.shown);
    // The path is wrapped in Unicode isolate marks (U+2068 and U+2069), so its own text direction
    // cannot reorder the rest of the message.
    EXPECT_TRUE(
        text.startsWith("Cannot open the policy \"\u2068" + path + "\u2069\": line 2, column 1: "))
        << text.toStdString();
    // Edit1 keeps its earlier value, so a failed open leaves the boxes as they were.
    EXPECT_EQ(box(s.form, "Edit1")->text(), "1000");
    QFile::remove(path);
}

} // namespace
} // namespace unitfund
