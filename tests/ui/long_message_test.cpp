// A message too long for the usual dialog stays readable on every screen:
// the dialog keeps within the screen's available area, the text wraps and
// scrolls, and the whole of it can be read and copied.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <variant>

#include "support/case_names.h"
#include "support/hostile_texts.h"
#include "support/scratch_path.h"
#include "texts/exercise_file.h"
#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

QScreen* screen_named(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    ADD_FAILURE() << "no screen " << name << " (tests/ui/screens.json)";
    return QGuiApplication::primaryScreen();
}

QString dialog_text(const QString& box_text) {
    return "\"\u2068" + box_text +
           "\u2069\" is an invalid float.\r\n\r\n"
           "Press OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
}

// What the user could see and do in the dialog, taken while it is up.
struct SeenDialog {
    QString text;    // the message box's text
    QRect frame;     // the dialog with its window frame
    QRect available; // the available area of its screen
    bool buttons_inside = false;
    bool label_shown = false;
    bool text_box_shown = false;
    QString text_box_text; // the text box's own text
    bool wraps_anywhere = false;
    bool cut_sideways = true; // a horizontal scroll bar, or text past the right edge
    bool end_reachable = false;
    QString copied;
    // What a screen reader and the keyboard meet.
    QString icon_name, text_box_name;
    QString focus_at_start; // the text of the button with the focus
    bool tab_reaches_text = false;
};

SeenDialog look_at(QMessageBox& box, const QScreen& screen) {
    SeenDialog seen;
    seen.text = box.text();
    seen.frame = box.frameGeometry();
    seen.available = screen.availableGeometry();
    seen.buttons_inside = true;
    for (const QAbstractButton* b : box.buttons())
        seen.buttons_inside &=
            b->isVisible() && box.rect().contains(QRect(b->mapTo(&box, QPoint()), b->size()));
    if (const auto* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label"))
        seen.icon_name = icon->accessibleName();
    if (const auto* focused = qobject_cast<const QAbstractButton*>(box.focusWidget()))
        seen.focus_at_start = focused->text();
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    seen.label_shown = label && label->isVisible();
    if (auto* view = box.findChild<QTextEdit*>()) {
        seen.text_box_shown = view->isVisible();
        seen.text_box_text = view->toPlainText();
        seen.text_box_name = view->accessibleName();
        for (int tab = 0; tab < 3 && !seen.tab_reaches_text; ++tab) {
            QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
            seen.tab_reaches_text = box.focusWidget() == view;
        }
        seen.wraps_anywhere = view->lineWrapMode() == QTextEdit::WidgetWidth &&
                              (view->wordWrapMode() == QTextOption::WrapAnywhere ||
                               view->wordWrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere);
        seen.cut_sideways = view->horizontalScrollBar()->maximum() > 0;
        view->moveCursor(QTextCursor::End);
        view->ensureCursorVisible();
        seen.end_reachable = view->viewport()->rect().contains(view->cursorRect());
        view->selectAll();
        view->copy();
        seen.copied = QGuiApplication::clipboard()->text();
    }
    return seen;
}

struct LongMessage {
    const char* name;
    const char* screen;
    QString box_text; // typed into the Premiums box
};
void PrintTo(const LongMessage& c, std::ostream* os) {
    *os << c.name << " on " << c.screen;
}

QString words_and_lines(int length) {
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += (i % 9 == 8) ? QStringLiteral("line\n") : QStringLiteral("word ");
    return text;
}

class LongMessageIn : public testing::TestWithParam<LongMessage> {};

TEST_P(LongMessageIn, ItsDialogFitsTheAvailableAreaAndShowsItAll) {
    QScreen* screen = screen_named(GetParam().screen);
    TForm1 form(uk_settings());
    form.move(screen->geometry().topLeft() + QPoint(130, 118));
    form.show();
    box(form, "Edit1")->setText(GetParam().box_text);
    SeenDialog seen;
    DialogAnswer answer(ok_after([&](QMessageBox& box) { seen = look_at(box, *screen); }));
    click(form, {"Resetbtn"});
    ASSERT_TRUE(answer.shown);

    const QString expected = dialog_text(GetParam().box_text);
    EXPECT_EQ(seen.text, expected);
    EXPECT_TRUE(seen.available.contains(seen.frame))
        << "dialog " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x"
        << seen.frame.height();
    EXPECT_TRUE(seen.buttons_inside);
    EXPECT_FALSE(seen.label_shown);
    ASSERT_TRUE(seen.text_box_shown);
    EXPECT_EQ(seen.text_box_name, "unitfund") << "named by the dialog's title";
    EXPECT_EQ(seen.icon_name, "Error");
    EXPECT_EQ(seen.focus_at_start, "&OK");
    EXPECT_TRUE(seen.tab_reaches_text) << "the keyboard alone scrolls the message";
    // The text box holds the message as it is, its CR LF pairs as line ends.
    QString lines = expected;
    lines.replace("\r\n", "\n");
    EXPECT_EQ(seen.text_box_text, lines);
    EXPECT_TRUE(seen.wraps_anywhere);
    EXPECT_FALSE(seen.cut_sideways);
    EXPECT_TRUE(seen.end_reachable);
    EXPECT_EQ(seen.copied, lines);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LongMessageIn,
    testing::Values(LongMessage{"NoBlanks300", "sxga", QString(300, 'x')},
                    LongMessage{"NoBlanks300", "small", QString(300, 'x')},
                    LongMessage{"BlanksAndBreaks5000", "sxga", words_and_lines(5000)},
                    LongMessage{"BlanksAndBreaks5000", "laptop", words_and_lines(5000)},
                    LongMessage{"BlanksAndBreaks5000", "small", words_and_lines(5000)},
                    LongMessage{"OneMegabyte", "laptop", QString(1 << 20, '7') + "x"}),
    [](const testing::TestParamInfo<LongMessage>& param_info) {
        return std::string(param_info.param.name) + "On_" + param_info.param.screen;
    });

TEST(ShortMessage, StaysInTheUsualDialog) {
    TForm1 form(uk_settings());
    form.move(screen_named("small")->geometry().topLeft() + QPoint(130, 118));
    form.show();
    box(form, "Edit1")->setText("abc");
    SeenDialog seen;
    DialogAnswer answer(
        ok_after([&](QMessageBox& box) { seen = look_at(box, *screen_named("small")); }));
    click(form, {"Resetbtn"});
    ASSERT_TRUE(answer.shown);
    EXPECT_TRUE(seen.label_shown);
    EXPECT_FALSE(seen.text_box_shown);
    EXPECT_EQ(seen.icon_name, "Error");
    EXPECT_EQ(seen.focus_at_start, "&OK");
    EXPECT_TRUE(seen.available.contains(seen.frame));
    EXPECT_TRUE(seen.buttons_inside);
}

// A pasted megabyte reaches Reset whole: the boxes have no length limit.
TEST(Boxes, TakeAPastedMegabyteWhole) {
    TForm1 form(uk_settings());
    form.show();
    const QString pasted = QString(1 << 20, '1') + "x";
    QGuiApplication::clipboard()->setText(pasted);
    QLineEdit* premiums = box(form, "Edit1");
    premiums->selectAll();
    premiums->paste();
    EXPECT_EQ(premiums->text().size(), pasted.size());

    QString message;
    DialogAnswer answer(ok_keeping_text(message));
    click(form, {"Resetbtn"});
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ(message, dialog_text(pasted));
}

// ---- An exercise's message ------------------------------------------------

// An exercise file whose instructions are `instructions`, opened in the form.
void open_exercise(TForm1& form, const std::string& instructions) {
    Exercise exercise;
    exercise.title = "Buying units";
    exercise.instructions = instructions;
    const auto text =
        write_exercise_file({default_assumption_texts(), {}}, exercise, NumberSettings{});
    const std::filesystem::path path = scratch_path("exercise", ".unitfund");
    std::ofstream(path, std::ios::binary) << std::get<std::string>(text);
    form.open_policy(path.string());
    std::filesystem::remove(path);
}

// Instructions are the file's text: shown as characters, never as a heading,
// a link to follow or an image to load.
class ExerciseMessageOf : public testing::TestWithParam<HostileText> {};

TEST_P(ExerciseMessageOf, ShowsTheFilesTextAsPlainText) {
    TForm1 form(uk_settings());
    form.show();
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    DialogAnswer answer(ok_after([&](QMessageBox& box) {
        const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        format = label->textFormat();
        shown = label->text();
    }));
    open_exercise(form, GetParam().text);
    ASSERT_TRUE(answer.shown);
    // Plain text: no heading, no link to follow, no image to load.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QString::fromStdString(GetParam().text) + "\n\nPress Reset to begin.");
}

INSTANTIATE_TEST_SUITE_P(Texts, ExerciseMessageOf, testing::ValuesIn(hostile_texts()),
                         testing_support::by_case_name);

// Instructions of thousands of sentences: the message keeps within the
// screen, scrolls, and can be read to its end.
TEST(ExerciseMessage, ALongOneScrollsWithinTheScreen) {
    QScreen* screen = screen_named("laptop");
    TForm1 form(uk_settings());
    form.move(screen->geometry().topLeft() + QPoint(130, 118));
    form.show();
    std::string instructions;
    for (int sentence = 0; sentence < 3000; ++sentence)
        instructions += "Work out the bid value of the units. ";
    SeenDialog seen;
    DialogAnswer answer(ok_after([&](QMessageBox& box) { seen = look_at(box, *screen); }));
    open_exercise(form, instructions);
    ASSERT_TRUE(answer.shown);
    EXPECT_TRUE(seen.available.contains(seen.frame))
        << "dialog " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x"
        << seen.frame.height();
    EXPECT_TRUE(seen.buttons_inside);
    EXPECT_FALSE(seen.label_shown);
    ASSERT_TRUE(seen.text_box_shown);
    EXPECT_EQ(seen.text_box_text,
              QString::fromStdString(instructions + "\n\nPress Reset to begin."));
    EXPECT_FALSE(seen.cut_sideways);
    EXPECT_TRUE(seen.end_reachable);
}

} // namespace
} // namespace unitfund
