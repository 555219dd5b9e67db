// The second windows by keyboard alone, and where they open.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include "ui/form1.h"
#include "ui/profit_window.h"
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
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    if (!headers.isEmpty())
        heard.header = headers.constFirst()->text(QAccessible::Name);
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
    // The keyboard is on the table from the start; Tab goes to the summary
    // and back.
    ASSERT_EQ(QApplication::focusWidget(), &profit->table());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &profit->summary());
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

} // namespace
} // namespace unitfund
