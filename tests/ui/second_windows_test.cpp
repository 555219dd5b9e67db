// The second windows by keyboard alone, and where they open.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <string>

#include "form/view.h"
#include "ui/basis_window.h"
#include "ui/form1.h"
#include "ui/profit_window.h"
#include "ui/screen_place.h"
#include "ui/years_window.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the keyboard";
    QTest::keyClick(focused, key, modifiers);
}

// The window the keys go to once the shortcut has opened it.
bool comes_active(const QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

// What a screen reader is told of the table's current cell: its column's
// header, its text and its explanation, and that it has the focus.
struct HeardCell {
    QString header, name, description;
    bool focused = false;
};

HeardCell heard_current(const QTableWidget& table) {
    QAccessibleInterface* view =
        QAccessible::queryAccessibleInterface(const_cast<QTableWidget*>(&table));
    EXPECT_NE(view, nullptr);
    if (!view || !view->tableInterface())
        return {};
    QAccessibleInterface* cell =
        view->tableInterface()->cellAt(table.currentRow(), table.currentColumn());
    if (!cell || !cell->tableCellInterface())
        return {};
    HeardCell heard{{},
                    cell->text(QAccessible::Name),
                    cell->text(QAccessible::Description),
                    bool(cell->state().focused)};
    // The column's header as the table tells it (its header cells are made
    // anew at each asking and never freed by Qt).
    heard.header = view->tableInterface()->columnDescription(table.currentColumn());
    return heard;
}

// Marked: the current cell is the one selected, and only it.
void expect_marked(const QTableWidget& table, int row, int column) {
    EXPECT_EQ(table.currentRow(), row);
    EXPECT_EQ(table.currentColumn(), column);
    const QList<QTableWidgetItem*> selected = table.selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.constFirst(), table.item(row, column));
}

class SecondWindows : public testing::Test {
protected:
    void SetUp() override {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        click(form, {"Resetbtn"});
        walk_year(form);
        click(form, {"premiumbtn"});
    }

    TForm1 form{uk_settings()};
};

TEST_F(SecondWindows, TheKeyboardAloneOpensYearsSoFarWalksItsCellsAndClosesIt) {
    key(Qt::Key_Y, Qt::ControlModifier);
    const YearsWindow* years = form.years_window();
    ASSERT_NE(years, nullptr);
    ASSERT_TRUE(comes_active(years));
    // The table, the window's one control, has the keyboard from the start,
    // and Tab keeps it there.
    const QTableWidget& table = years->table();
    ASSERT_EQ(QApplication::focusWidget(), &table);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &table);
    const QWidget* ring = years->findChild<QWidget*>("focus_ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    expect_marked(table, 0, 0);

    // To year 1's bid value, and down to the year under way's premiums paid.
    for (int c = 0; c < 4; ++c)
        key(Qt::Key_Right);
    expect_marked(table, 0, 4);
    const HeardCell bid = heard_current(table);
    EXPECT_EQ(bid.header, "Bid value");
    EXPECT_EQ(bid.name, "£475");
    EXPECT_EQ(bid.description, "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475");
    EXPECT_TRUE(bid.focused);
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    expect_marked(table, 1, 1);
    EXPECT_EQ(heard_current(table).name, "£1000");
    EXPECT_EQ(heard_current(table).header, table.horizontalHeaderItem(1)->text());

    // A step keeps the cell the keyboard is on.
    click(form, {"Button1"});
    expect_marked(table, 1, 1);

    key(Qt::Key_Escape);
    EXPECT_FALSE(years->isVisible());
    EXPECT_TRUE(comes_active(&form));
}

TEST_F(SecondWindows, TheKeyboardAloneWalksBothProfitTestTablesAndEscapeClosesIt) {
    key(Qt::Key_P, Qt::ControlModifier);
    const ProfitWindow* profit = form.profit_window();
    ASSERT_NE(profit, nullptr);
    ASSERT_TRUE(comes_active(profit));
    // The keyboard is on the table from the start; Tab goes to the summary,
    // the chart and back.
    ASSERT_EQ(QApplication::focusWidget(), &profit->table());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &profit->summary());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &profit->chart());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &profit->table());
    expect_marked(profit->table(), 0, 0);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    expect_marked(profit->table(), 1, 1);
    const HeardCell cell = heard_current(profit->table());
    EXPECT_EQ(cell.header, profit->table().horizontalHeaderItem(1)->text());
    EXPECT_EQ(cell.name, profit->table().item(1, 1)->text());
    EXPECT_EQ(cell.description, profit->table().item(1, 1)->toolTip());
    EXPECT_FALSE(cell.description.isEmpty());

    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &profit->summary());
    EXPECT_EQ(profit->table().selectedItems(), QList<QTableWidgetItem*>{})
        << "one mark, in the table with the keyboard";
    key(Qt::Key_Right);
    expect_marked(profit->summary(), 0, 1);
    EXPECT_EQ(heard_current(profit->summary()).name, profit->summary().item(0, 1)->text());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &profit->table());
    expect_marked(profit->table(), 1, 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(profit->isVisible());
    EXPECT_TRUE(comes_active(&form));
}

// Ctrl+P, Tab past both tables to the chart, Right twice: year 3's bar is
// current, its tooltip up with the text the mouse's hover shows, clear of
// every bar, and that text is what a screen reader hears of the chart.
TEST_F(SecondWindows, TheKeyboardWalksTheSignaturesBarsAndShowsEachOnesTooltip) {
    key(Qt::Key_P, Qt::ControlModifier);
    const ProfitWindow* profit = form.profit_window();
    ASSERT_NE(profit, nullptr);
    ASSERT_TRUE(comes_active(profit));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    const QWidget& chart = profit->chart();
    ASSERT_EQ(QApplication::focusWidget(), &chart);
    EXPECT_EQ(profit->current_bar(), 0u);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(profit->current_bar(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    const QString shown = QToolTip::text();
    EXPECT_TRUE(shown.startsWith("Year 3, £")) << shown.toStdString();
    QAccessibleInterface* heard =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&chart));
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->text(QAccessible::Description), shown);
    EXPECT_EQ(heard->text(QAccessible::Name), "Profit signature, year by year");
    // Clear of the bars: the tip lies below the chart.
    const QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = top;
    ASSERT_NE(tip, nullptr);
    for (std::size_t b = 0; b < 5; ++b) {
        const QRect bar(chart.mapToGlobal(profit->bar_rect(b).topLeft()),
                        profit->bar_rect(b).size());
        EXPECT_FALSE(tip->geometry().intersects(bar)) << "bar " << b;
    }
    key(Qt::Key_End);
    EXPECT_EQ(profit->current_bar(), 4u);
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    EXPECT_EQ(profit->current_bar(), 0u);

    // The mouse resting on year 3's bar shows the same text.
    QToolTip::hideText();
    const QPoint over = profit->bar_rect(2).center();
    QHelpEvent hover(QEvent::ToolTip, over, chart.mapToGlobal(over));
    QApplication::sendEvent(const_cast<QWidget*>(&chart), &hover);
    EXPECT_EQ(QToolTip::text(), shown);
}

QScreen* screen_named(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    ADD_FAILURE() << "no screen " << name << " (tests/ui/screens.json)";
    return QGuiApplication::primaryScreen();
}

// Every second window and dialog, opened on the laptop and on the
// projector, on which the main window leaves no room beside it: none covers
// a step button, and each lies inside the work area.
TEST(SecondWindowsOpen, ClearOfTheStepButtonsInsideTheWorkArea) {
    for (const char* name : {"laptop", "projector"}) {
        SCOPED_TRACE(name);
        const QScreen* screen = screen_named(name);
        const QRect area = screen->availableGeometry();
        TForm1 form(uk_settings());
        form.move(screen->geometry().topLeft() + QPoint(130, 118));
        form.show();
        ASSERT_TRUE(area.contains(form.frameGeometry()));
        click(form, {"Resetbtn"});
        walk_year(form);
        const auto trigger = [&form](FormAction action) {
            form.actions().at(static_cast<int>(action))->trigger();
        };
        QList<QRect> buttons;
        for (const QPushButton* b : form.findChildren<QPushButton*>())
            if (b->window() == &form && b->isVisible())
                buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        ASSERT_EQ(buttons.size(), 9);
        const auto expect_clear = [&](const QWidget& window) {
            const QRect frame = window.frameGeometry();
            const std::string what =
                window.windowTitle().toStdString() + " at " + std::to_string(frame.x() - area.x()) +
                "," + std::to_string(frame.y() - area.y()) + " " + std::to_string(frame.width()) +
                "x" + std::to_string(frame.height());
            EXPECT_TRUE(area.contains(frame)) << what;
            for (const QRect& button : buttons)
                EXPECT_FALSE(frame.intersects(button)) << what;
        };

        trigger(FormAction::YearsSoFar);
        trigger(FormAction::Basis);
        trigger(FormAction::ProfitTest);
        for (const QWidget* window : {static_cast<const QWidget*>(form.years_window()),
                                      static_cast<const QWidget*>(form.basis_window()),
                                      static_cast<const QWidget*>(form.profit_window())}) {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            expect_clear(*window);
        }

        // The error dialog, and the save dialog, while they are up.
        box(form, "Edit1")->setText("1O00");
        DialogAnswer answer(ok_after([&](QMessageBox& dialog) { expect_clear(dialog); }));
        click(form, {"Resetbtn"});
        EXPECT_TRUE(answer.shown);
        box(form, "Edit1")->setText("1000");
        bool saw_save = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no file dialog is up";
            saw_save = true;
            expect_clear(*dialog);
            dialog->reject();
        });
        trigger(FormAction::SavePolicy);
        EXPECT_TRUE(saw_save);
    }
}

} // namespace
} // namespace unitfund
