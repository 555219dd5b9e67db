// What the window tells about its figures: the tooltips that explain the
// amounts, and the names a screen reader reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QStringList>
#include <QTest>

#include <string>

#include "model/assumptions.h"
#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

TEST(Form1Explains, EachAmountInItsTooltipUntilTheLabelIsBlanked) {
    TForm1 form(uk_settings());
    click(form, {"Resetbtn", "premiumbtn", "Button1", "Button2"});
    EXPECT_EQ(label(form, "bidlabel")->toolTip(),
              "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475");
    EXPECT_EQ(label(form, "Label26")->toolTip(),
              "Bid/offer spread = allocation £500 − bid value £475 = £25");

    // Invest blanks the premium's path and moves the funds.
    click(form, {"Button5"});
    EXPECT_EQ(label(form, "bidlabel")->toolTip(), "");
    EXPECT_EQ(label(form, "Label26")->toolTip(), "");
    EXPECT_EQ(label(form, "unitlabel")->toolTip(), "Unit fund = £0 + bid value £475 = £475");

    // Roll one year blanks the expenses and explains the grown funds.
    click(form, {"Button7", "Button3"});
    EXPECT_EQ(label(form, "explabel")->toolTip(), "");
    EXPECT_EQ(label(form, "unitlabel")->toolTip(), "Unit fund = (1 + return 0.07) × £475 = £508");
}

// Before the first Reset each "£0" says which step will show its amount; Reset
// replaces the funds' texts and blanks the premium path, but the expenses,
// the charge and the death benefit keep their "£0" and its explanation until
// their steps first write them.
TEST(Form1Explains, EachStartTextUntilItsStepWritesTheAmount) {
    TForm1 form(uk_settings());
    const QString charge_at_start =
        "Management charge: none yet; Pay AMC shows the charge taken from the unit fund";
    const QString expenses_at_start = "Expenses: none yet; Pay expenses shows this year's expenses";
    EXPECT_EQ(label(form, "premiumlabel")->toolTip(),
              "Premium: none yet; Pay Premium shows the premium paid at the start of each year");
    EXPECT_EQ(label(form, "unitlabel")->toolTip(), "Unit fund: none yet; Reset starts a policy");
    EXPECT_EQ(label(form, "AMClabel")->toolTip(), charge_at_start);
    EXPECT_EQ(label(form, "explabel")->toolTip(), expenses_at_start);
    EXPECT_EQ(label(form, "Label25")->toolTip(), "");
    EXPECT_EQ(label(form, "Label27")->toolTip(), "");

    click(form, {"Resetbtn"});
    EXPECT_EQ(label(form, "premiumlabel")->toolTip(), "");
    EXPECT_EQ(label(form, "unitlabel")->toolTip(), "Unit fund = £0: a new policy holds no units");
    EXPECT_EQ(label(form, "AMClabel")->toolTip(), charge_at_start);
    EXPECT_EQ(label(form, "explabel")->toolTip(), expenses_at_start);

    // Pay Premium blanks the charge; Pay expenses first writes the expenses.
    click(form, {"premiumbtn", "Button1", "Button2", "Button5"});
    EXPECT_EQ(label(form, "AMClabel")->toolTip(), "");
    EXPECT_EQ(label(form, "explabel")->toolTip(), expenses_at_start);
    click(form, {"Button7"});
    EXPECT_EQ(label(form, "explabel")->toolTip(),
              "Expenses = initial expenses £150 (year 1) = £150");
}

// A screen reader hears each figure's meaning and what it shows, and its
// explanation as the description; a blanked figure keeps its meaning.
TEST(Form1Explains, EveryBoxByItsCaptionAndEveryFigureByMeaningAndValue) {
    TForm1 form(uk_settings());
    const auto spoken = [](QWidget* widget, QAccessible::Text kind = QAccessible::Name) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(kind).toStdString() : std::string();
    };
    for (const AssumptionInfo& info : assumption_infos)
        EXPECT_EQ(spoken(box(form, std::string(info.edit_name).c_str())), info.caption);

    EXPECT_EQ(spoken(label(form, "unitlabel")), "Unit fund, £0");
    click(form, {"Resetbtn", "premiumbtn", "Button1", "Button2"});
    const std::pair<const char*, const char*> figures[] = {
        {"premiumlabel", "Premium, £1000"},     {"alloclabel", "Allocation, £500"},
        {"Label24", "Non-allocation, £500"},    {"bidlabel", "Bid value, £475"},
        {"Label26", "Bid/offer spread, £25"},   {"unitlabel", "Unit fund, £0"},
        {"sterlinglabel", "Sterling fund, £0"}, {"AMClabel", "Management charge"},
        {"explabel", "Expenses, £0"},           {"deathlabel", "Cost of death benefit, £0"},
        {"Label25", "Premiums paid, £1,000"},   {"Label27", "Year, 1"},
    };
    for (const auto& [name, heard] : figures)
        EXPECT_EQ(spoken(label(form, name)), heard) << name;
    EXPECT_EQ(spoken(label(form, "bidlabel"), QAccessible::Description),
              "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475");
}

// The keys that walk the figures leave the Tab order alone: each figure in
// turn takes the focus, showing its explanation, and Escape goes back to the
// button the walk began from.
TEST(Form1Explains, TheFigureKeysWalkTheFiguresAndComeBack) {
    TForm1 form(uk_settings());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    click(form, {"Resetbtn", "premiumbtn"});
    QWidget* const next_step = QApplication::focusWidget();
    ASSERT_NE(next_step, nullptr);
    EXPECT_EQ(next_step->objectName(), "Button1");

    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        visited << QApplication::focusWidget()->objectName();
    }
    // Only the figures that show a text (Pay Premium blanked the charge), in
    // the amounts' order, going round.
    EXPECT_EQ(visited, QStringList({"premiumlabel", "unitlabel", "sterlinglabel", "explabel",
                                    "deathlabel", "Label25", "Label27", "premiumlabel"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Label27");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), next_step);
}

} // namespace
} // namespace unitfund
