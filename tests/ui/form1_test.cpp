#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <array>
#include <string>

#include "form/layout.h"
#include "model/assumptions.h"
#include "support/locale_environment.h"
#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

TEST(Form1, StartsWithTheDesignedWindowBoxesAndTexts) {
    TForm1 form(uk_settings());
    EXPECT_EQ(form.windowTitle(), "Unit Fund Evolution");
    EXPECT_EQ(form.pos(), QPoint(130, 118));
    EXPECT_EQ(form.size(), QSize(1269, 718));

    // The window's boxes are the policy's boxes, with the policy's defaults,
    // each beside its caption.
    for (const AssumptionInfo& info : assumption_infos) {
        const std::string name(info.edit_name);
        SCOPED_TRACE(name);
        QLineEdit* edit = box(form, name.c_str());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), info.default_text);
        EXPECT_EQ(edit->size(), QSize(80, 23));
        bool captioned = false;
        for (const QLabel* caption : form.findChildren<QLabel*>())
            captioned |= caption->text().toStdString() == info.caption &&
                         caption->y() <= edit->y() + 6 && caption->x() < edit->x();
        EXPECT_TRUE(captioned) << info.caption;
    }
    EXPECT_EQ(value_texts(form),
              QStringList({"£0", "£0", "£0", "£0", "£0", "£0", "£0", "£0", "£0", "£0", "", ""}));
    EXPECT_EQ(enabled_buttons(form), QStringList{"Resetbtn"});
}

// "Edit4 \"0.01\" at 181,107, 80x23": a control in one line, so that a
// failure shows the designed and the seen control side by side. A label has
// no size of its own: it fits its text in its font
// (EveryLabelFitsItsTextAtItsPlace).
QString described(std::string_view name, const std::optional<QString>& text, QPoint at,
                  QSize size) {
    QString line = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (text)
        line += " \"" + *text + '"';
    line += QString(" at %1,%2").arg(at.x()).arg(at.y());
    if (size.isValid())
        line += QString(", %1x%2").arg(size.width()).arg(size.height());
    return line;
}

bool sized(const Control& control) {
    return control.kind == ControlKind::Box || control.kind == ControlKind::Button ||
           control.kind == ControlKind::Frame;
}

// What the control says at start: its text, or for a box the policy's default.
std::optional<QString> start_text(const Control& control) {
    if (control.kind == ControlKind::Frame)
        return std::nullopt;
    if (control.kind == ControlKind::Box)
        for (const AssumptionInfo& info : assumption_infos)
            if (info.edit_name == control.name)
                return QString::fromUtf8(info.default_text.data(),
                                         qsizetype(info.default_text.size()));
    return QString::fromUtf8(control.text.data(), qsizetype(control.text.size()));
}

QString described(const Control& control) {
    return described(control.name, start_text(control), {control.left, control.top},
                     sized(control) ? QSize(control.width, control.height) : QSize());
}

// The same control as the running window has it.
QString seen_in(const QWidget& form, const Control& control) {
    const std::string name(control.name);
    const QWidget* widget = child<QWidget>(form, name.c_str());
    std::optional<QString> text;
    if (const auto* l = qobject_cast<const QLabel*>(widget))
        text = l->text();
    else if (const auto* e = qobject_cast<const QLineEdit*>(widget))
        text = e->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(widget))
        text = b->text();
    return described(control.name, text, widget->pos(), sized(control) ? widget->size() : QSize());
}

TEST(Form1, ShowsEveryControlWithItsTextAtItsDesignedPlaceAndSize) {
    TForm1 form(uk_settings());
    form.show();
    QStringList designed_names;
    for (const Control& control : controls) {
        EXPECT_EQ(seen_in(form, control), described(control));
        designed_names << QString::fromUtf8(control.name.data(), qsizetype(control.name.size()));
    }
    // And nothing else, but the focus mark and the screen reader's
    // announcement, which have nothing to see of their own, and practice's
    // Show me, hidden until practice is on. The window holds the controls in
    // the content of its scroll area.
    QStringList around;
    for (const QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        around << widget->objectName();
    around.sort();
    EXPECT_EQ(around, QStringList({"announcement", "scroller"}));
    QStringList names;
    for (const QWidget* widget :
         child<QWidget>(form, "content")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (widget->objectName() != "focus_ring" &&
            !(widget->objectName() == "showmebtn" && widget->isHidden()))
            names << widget->objectName();
    designed_names.sort();
    names.sort();
    EXPECT_EQ(names, designed_names);
}

// One click and what the window shows after it: the twelve value texts in
// the order of value_labels, and the one step button then enabled.
struct Click {
    const char* button;
    std::array<const char*, 12> texts;
    const char* next;
};

// With the default inputs in United Kingdom settings. Every row also proves
// that the button's handler is bound to it: only that handler moves the
// enabled step on.
const Click year_one_and_two[] = {
    // The button; premium, allocation, non-allocation, bid value, spread, unit
    // fund, sterling fund, charge, expenses, death benefit, premiums paid, year;
    // the next step.
    {"Resetbtn", {"", "", "", "", "", "£0", "£0", "£0", "£0", "£0", "£0", "0"}, "premiumbtn"},
    {"premiumbtn", {"£1000", "", "", "", "", "£0", "£0", "", "£0", "£0", "£1,000", "1"}, "Button1"},
    {"Button1",
     {"£1000", "£500", "£500", "", "", "£0", "£0", "", "£0", "£0", "£1,000", "1"},
     "Button2"},
    {"Button2",
     {"£1000", "£500", "£500", "£475", "£25", "£0", "£0", "", "£0", "£0", "£1,000", "1"},
     "Button5"},
    {"Button5", {"", "", "", "", "", "£475", "£525", "", "£0", "£0", "£1,000", "1"}, "Button7"},
    {"Button7", {"", "", "", "", "", "£475", "£375", "", "£150", "£0", "£1,000", "1"}, "Button3"},
    {"Button3", {"", "", "", "", "", "£508", "£383", "", "", "£0", "£1,000", "1"}, "Button6"},
    {"Button6", {"", "", "", "", "", "£503", "£388", "£5", "", "", "£1,000", "1"}, "Button4"},
    {"Button4", {"", "", "", "", "", "£503", "£343", "£5", "", "£45", "£1,000", "1"}, "premiumbtn"},
    {"premiumbtn",
     {"£1000", "", "", "", "", "£503", "£343", "", "", "£45", "£2,000", "2"},
     "Button1"},
    {"Button1",
     {"£1000", "£990", "£10", "", "", "£503", "£343", "", "", "£45", "£2,000", "2"},
     "Button2"},
    {"Button2",
     {"£1000", "£990", "£10", "£940.5", "£49.5", "£503", "£343", "", "", "£45", "£2,000", "2"},
     "Button5"},
    {"Button5", {"", "", "", "", "", "£1,444", "£402", "", "", "£45", "£2,000", "2"}, "Button7"},
    {"Button7", {"", "", "", "", "", "£1,444", "£372", "", "£30", "£45", "£2,000", "2"}, "Button3"},
    {"Button3", {"", "", "", "", "", "£1,545", "£380", "", "", "£45", "£2,000", "2"}, "Button6"},
    {"Button6", {"", "", "", "", "", "£1,529", "£395", "£15", "", "", "£2,000", "2"}, "Button4"},
    {"Button4",
     {"", "", "", "", "", "£1,529", "£360", "£15", "", "£35", "£2,000", "2"},
     "premiumbtn"},
};

TEST(Form1, WalksTheDefaultPolicyThroughItsTerm) {
    TForm1 form(uk_settings());
    int row = 0;
    for (const Click& click_ : year_one_and_two) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << ", " << click_.button);
        click(form, {click_.button});
        QStringList texts;
        for (const char* text : click_.texts)
            texts << QString::fromUtf8(text);
        EXPECT_EQ(value_texts(form), texts);
        EXPECT_EQ(enabled_buttons(form), QStringList({"Resetbtn", click_.next}));
    }

    struct YearEnd {
        const char *unit, *sterling, *paid, *year;
    };
    const YearEnd year_ends[] = {{"£2,616", "£399", "£3,000", "3"},
                                 {"£3,768", "£459", "£4,000", "4"},
                                 {"£4,987", "£544", "£5,000", "5"}};
    for (const YearEnd& end : year_ends) {
        SCOPED_TRACE(end.year);
        walk_year(form);
        EXPECT_EQ(label(form, "unitlabel")->text(), QString::fromUtf8(end.unit));
        EXPECT_EQ(label(form, "sterlinglabel")->text(), QString::fromUtf8(end.sterling));
        EXPECT_EQ(label(form, "Label25")->text(), QString::fromUtf8(end.paid));
        EXPECT_EQ(label(form, "Label27")->text(), end.year);
    }
    // The term has run: only Reset is left.
    EXPECT_EQ(enabled_buttons(form), QStringList{"Resetbtn"});
}

// Every box's text, and whether any of it is selected.
QStringList box_texts(const QWidget& form) {
    QStringList texts;
    for (const AssumptionInfo& info : assumption_infos) {
        const QLineEdit* edit = box(form, std::string(info.edit_name).c_str());
        texts << edit->text() + (edit->hasSelectedText() ? " (selected)" : "");
    }
    return texts;
}

// The keyboard alone: Tab to Reset, then Space for Reset and year one, Enter
// and the keypad's Enter in turn for year two. Each step hands the focus to
// the next step's button and leaves the boxes as they were.
TEST(Form1, TheKeyboardAloneWalksTwoYears) {
    TForm1 form(uk_settings());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QStringList boxes = box_texts(form);
    box(form, "Edit1")->setFocus();
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button(form, "Resetbtn"));

    int row = 0;
    for (const Click& click_ : year_one_and_two) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", " << click_.button);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->objectName(), click_.button);
        if (row < 9)
            QTest::keyClick(focused, Qt::Key_Space);
        else if (row % 2 == 1)
            QTest::keyClick(focused, Qt::Key_Return);
        else
            QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
        ++row;
        QStringList texts;
        for (const char* text : click_.texts)
            texts << QString::fromUtf8(text);
        EXPECT_EQ(value_texts(form), texts);
        EXPECT_EQ(enabled_buttons(form), QStringList({"Resetbtn", click_.next}));
        EXPECT_EQ(box_texts(form), boxes);
    }
    EXPECT_EQ(QApplication::focusWidget(), button(form, "premiumbtn"));
}

TEST(Form1, WhenTheTermHasRunTheFocusGoesToReset) {
    TForm1 form(uk_settings());
    box(form, "Edit10")->setText("1");
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    button(form, "Resetbtn")->setFocus();
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(label(form, "Label27")->text(), "1");
    EXPECT_EQ(enabled_buttons(form), QStringList{"Resetbtn"});
    EXPECT_EQ(QApplication::focusWidget(), button(form, "Resetbtn"));
    EXPECT_EQ(box(form, "Edit10")->text(), "1");
    EXPECT_FALSE(box(form, "Edit13")->hasSelectedText());
}

TEST(Form1, ResetInTheMiddleOfAYearLeavesOnlyPayPremium) {
    TForm1 form(uk_settings());
    click(form, {"Resetbtn", "premiumbtn", "Button1", "Button2", "Resetbtn"});
    // Pay Premium blanked the charge; Reset does not write it.
    EXPECT_EQ(value_texts(form),
              QStringList({"", "", "", "", "", "£0", "£0", "", "£0", "£0", "£0", "0"}));
    EXPECT_EQ(enabled_buttons(form), QStringList({"Resetbtn", "premiumbtn"}));
}

TEST(Form1, EveryLabelFitsItsTextAtItsPlace) {
    TForm1 form(uk_settings());
    const QPoint premium_at = label(form, "premiumlabel")->pos();
    click(form, {"Resetbtn", "premiumbtn"});

    for (const QLabel* l : form.findChildren<QLabel*>()) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QSize fit = l->text().isEmpty()
                              ? QSize(1, 1)
                              : QFontMetrics(l->font()).size(Qt::TextSingleLine, l->text());
        EXPECT_EQ(l->size(), fit);
    }
    EXPECT_EQ(label(form, "premiumlabel")->pos(), premium_at);
    EXPECT_EQ(label(form, "premiumlabel")->text(), "£1000");
    EXPECT_EQ(label(form, "alloclabel")->size(), QSize(1, 1));

    // The two text styles: the diagram in 32-pixel Arial, the rest in the
    // message font, held at a pixel size too.
    const QFont large = label(form, "unitlabel")->font();
    EXPECT_EQ(large.family(), "Arial");
    EXPECT_EQ(large.pixelSize(), 32);
    EXPECT_EQ(large.weight(), QFont::Normal);
    EXPECT_EQ(label(form, "Label19")->font(), large);
    const QFont small = label(form, "Label12")->font();
    EXPECT_GT(small.pixelSize(), 0);
    EXPECT_EQ(button(form, "Button4")->font(), small);
    EXPECT_EQ(box(form, "Edit13")->font(), small);
    EXPECT_EQ(label(form, "Label1")->font(), small);
}

TEST(Form1, NothingMovesWhenTheWindowIsResizedAndTheFramesLieBeneathTheirTexts) {
    TForm1 form(uk_settings());
    form.show();
    click(form, {"Resetbtn"});
    form.resize(700, 500);
    EXPECT_EQ(button(form, "Button4")->geometry(), QRect(32, 672, 100, 25));
    EXPECT_EQ(child<QWidget>(form, "Shape1")->geometry(), QRect(296, 277, 300, 135));
    EXPECT_EQ(child<QWidget>(form, "Shape2")->geometry(), QRect(712, 277, 300, 135));
    form.resize(1269, 718);

    const QImage image = form.grab().toImage();
    EXPECT_EQ(image.pixelColor(296, 277), QColor(Qt::black));  // Shape1's outline
    EXPECT_EQ(image.pixelColor(1011, 411), QColor(Qt::black)); // Shape2's outline
    EXPECT_EQ(image.pixelColor(300, 281), QColor(Qt::white));  // its fill
    EXPECT_EQ(image.pixelColor(1260, 700), form.palette().color(QPalette::Button));
    // "£0" shows on the white fill, so the label lies above its frame.
    const QRect unit = label(form, "unitlabel")->geometry();
    bool inked = false;
    for (int x = unit.left(); x <= unit.right(); ++x)
        for (int y = unit.top(); y <= unit.bottom(); ++y)
            inked |= image.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(inked);
}

TEST(Form1, TabVisitsTheControlsInTheDesignedOrderSkippingDisabledButtons) {
    TForm1 form(uk_settings());
    const QStringList designed = {
        "Edit1",   "Edit2",   "Edit3",   "Edit4",      "Edit5",   "Edit6",    "Edit7",   "Edit8",
        "Edit9",   "Edit10",  "Edit11",  "premiumbtn", "Edit12",  "Resetbtn", "Button1", "Button2",
        "Button3", "Button4", "Button5", "Button6",    "Button7", "Edit13"};
    QStringList chain;
    QWidget* w = box(form, "Edit1");
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden())
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != box(form, "Edit1"));
    EXPECT_EQ(chain, designed);

    // With only Reset enabled, Tab passes over the disabled buttons.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box(form, "Edit11")->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Edit12", "Resetbtn", "Edit13", "Edit1"}));
}

TEST(Form1, ALocaleChangeDecidesTheNextTexts) {
    TForm1 form(uk_settings());
    click(form, {"Resetbtn"});
    EXPECT_EQ(label(form, "unitlabel")->text(), "£0");

    const testing_support::LocaleEnvironment us{{"LC_ALL", "en_US.UTF-8"}};
    if (!us.available())
        GTEST_SKIP() << us.missing() << " is not installed";
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&form, &change);
    EXPECT_EQ(label(form, "unitlabel")->text(), "£0"); // written before the change
    click(form, {"Resetbtn"});
    EXPECT_EQ(label(form, "unitlabel")->text(), "$0");
}

TEST(Form1, TheDefaultsAreWrittenWithTheLocalesDecimalSeparator) {
    NumberSettings german = uk_settings();
    german.decimal_separator = ',';
    german.thousands_separator = '.';
    TForm1 form(german);
    EXPECT_EQ(box(form, "Edit1")->text(), "1000");
    EXPECT_EQ(box(form, "Edit2")->text(), "0,5");
    EXPECT_EQ(box(form, "Edit12")->text(), "0,99");
    EXPECT_EQ(box(form, "Edit9")->text(), "0,05");
    // So the first Reset works, and the year is the default policy's.
    click(form, {"Resetbtn"});
    walk_year(form);
    EXPECT_EQ(label(form, "unitlabel")->text(), "£503");
    EXPECT_EQ(label(form, "sterlinglabel")->text(), "£343");
}

TEST(Form1, ALocaleChangeLeavesTheBoxesAlone) {
    TForm1 form(uk_settings());
    box(form, "Edit1")->setText("1200");
    const testing_support::LocaleEnvironment german{{"LC_ALL", "de_DE.UTF-8"}};
    if (!german.available())
        GTEST_SKIP() << german.missing() << " is not installed";
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&form, &change);
    // The texts are the user's: typed or default, none is rewritten.
    EXPECT_EQ(box(form, "Edit1")->text(), "1200");
    EXPECT_EQ(box(form, "Edit2")->text(), "0.5");
    QString message;
    DialogAnswer answer(ok_keeping_text(message));
    click(form, {"Resetbtn"});
    EXPECT_TRUE(message.startsWith("\"\u20680.5\u2069\" is an invalid float."))
        << message.toStdString();
}

TEST(Form1DeathTest, ClosingTheWindowInTheMiddleOfAYearEndsTheProgramWithExitCodeZero) {
    EXPECT_EXIT(
        {
            end_a_hung_child();
            TForm1 form(uk_settings());
            form.show();
            click(form, {"Resetbtn", "premiumbtn", "Button1"});
            QTimer::singleShot(0, &form, &QWidget::close);
            // main returns what exec returns. _Exit, because the application
            // object of this binary's main is still alive here.
            std::_Exit(QApplication::exec());
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace unitfund
