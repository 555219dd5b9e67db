#pragma once

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

namespace unitfund {

// What a screen reader is shown of this program's own widgets where Qt's
// default would not do: each window a frame named by its title, the
// announcement a notification. Called before the first window is made (an
// object's interface, once made, is kept); calling it again does nothing.
void use_own_accessibles();

// The contrast of two colours as WCAG 2.1 measures it, from 1 to 21.
//   black on white -> 21   white on #308cc6 -> 3.69   a colour on itself -> 1
double contrast_ratio(const QColor& a, const QColor& b);

// `palette` with its selected text readable on its highlight, at 4.5:1 or
// more: a highlight that gives less is darkened (lightened, under dark
// selected text) step by step until it does; one that reads is kept.
//   Fusion's white on #308cc6 -> white on a darker blue, 4.5:1 or more
QPalette with_readable_selection(QPalette palette);

// A mark around whichever control of its window has the keyboard focus: a
// frame two pixels outside the control, drawn over its neighbours and
// transparent to the mouse, so that no control moves or changes its size.
// It follows the control as it moves, grows or hides.
class FocusRing : public QWidget {
    Q_OBJECT

public:
    explicit FocusRing(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QPointer<QWidget> target_;
};

// A read-only table the keyboard walks: Tab comes to it and goes on past it,
// the arrow keys (Home, End, Page Up and Down too) move from cell to cell,
// and the current cell is shown selected. A screen reader hears each cell as
// it becomes current, by its column's header and its text, with its
// explanation (see explained_cell) as its description.
void walk_by_keys(QTableWidget& table);

// A read-only cell showing `text`, explained by `explanation` both in its
// tooltip and, for a screen reader, in its description.
QTableWidgetItem* explained_cell(const QString& text, const QString& explanation,
                                 Qt::Alignment alignment);

// Escape closes `window` (a second window that holds nothing to lose) and
// gives the keyboard back to the window it belongs to.
void close_on_escape(QWidget& window);

// Says, once, what a step changed, to assistive technology: a notification
// with nothing to see, whose name is the latest announcement and whose
// change of name is the event a screen reader hears.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget& window);
    void announce(const QString& text);
};

} // namespace unitfund
