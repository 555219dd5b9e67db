/*
 * Screen-reader, keyboard and contrast helpers for the program's windows. The factory
 * accessible_of is installed once, through a function-local static in use_own_accessibles, which
 * Announcer's constructor calls. contrast_ratio and with_readable_selection share one luminance
 * measure. walk_by_keys leaves a CurrentCellMark on its table, and FocusRing follows the
 * application's focus changes, moving itself through an event filter on whichever control has the
 * keyboard.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace unitfund {

namespace {

// Thickness of the ring's line in pixels, and also how far the ring reaches beyond the control on
// every side.
constexpr int ring_width = 2;

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
};

// Qt asks this factory for each object's interface by class name. A null answer lets Qt make its
// default interface, so every other class is shown as Qt would show it.
QAccessibleInterface* accessible_of(const QString& class_name, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (class_name == QLatin1String("unitfund::Announcer"))
        return new AnnouncerAccessible(widget);
    // The program's own windows (the main one and the second ones, each a
    // plain widget made a window) are frames named by their titles, as a
    // screen reader expects a window to be, not anonymous panes.
    if (class_name == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

constexpr double readable_contrast = 4.5;

} // namespace

// Each colour's luminance is taken twice, and the order of a and b does not matter. For black and
// white: (1 + 0.05) / (0 + 0.05) = 21.
double contrast_ratio(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The palette comes by value and is returned changed. Only Active and Inactive are adjusted, so
// Disabled keeps its highlight.
QPalette with_readable_selection(QPalette palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        QColor highlight = palette.color(group, QPalette::Highlight);
        const bool light_text = luminance(text) > luminance(highlight);
        // At most 40 steps of 5 % each. A highlight that reaches 4.5 sooner stops there, and one
        // still short after 40 steps is kept as reached.
        for (int step = 0; step < 40 && contrast_ratio(text, highlight) < readable_contrast; ++step)
            highlight = light_text ? highlight.darker(105) : highlight.lighter(105);
        palette.setColor(group, QPalette::Highlight, highlight);
    }
    return palette;
}

void use_own_accessibles() {
    // The comma expression runs installFactory only while the static is first initialised. Later
    // calls find it set and do nothing.
    static const bool factory_installed = (QAccessible::installFactory(accessible_of), true);
    static_cast<void>(factory_installed);
}

namespace {

// The current cell is marked while its table has the keyboard, and only
// then: of a window's tables, one shows a mark. The cell stays current, to
// be taken up again when the keyboard comes back.
class CurrentCellMark : public QObject {
public:
    explicit CurrentCellMark(QTableWidget& table)
        : QObject(&table)
        , table_(table) {
        table.installEventFilter(this);
        connect(table.selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { mark(); });
    }

protected:
    // FocusIn selects the still-current cell again, while FocusOut only clears the selection and
    // leaves the current index for the next FocusIn. Returning false lets the table handle both
    // events as well.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            mark();
        else if (event->type() == QEvent::FocusOut)
            table_.selectionModel()->clearSelection();
        return false;
    }

private:
    void mark() {
        const QModelIndex current = table_.currentIndex();
        // It selects only when the table has focus, the current cell is valid and that cell is not
        // already selected. So a current cell that moves while the table lacks focus marks
        // nothing, and one cell never causes a second selection change.
        if (table_.hasFocus() && current.isValid() && !table_.selectionModel()->isSelected(current))
            table_.selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }

    QTableWidget& table_;
};

} // namespace

void walk_by_keys(QTableWidget& table) {
    table.setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table: the arrows walk it.
    table.setTabKeyNavigation(false);
    table.setSelectionBehavior(QAbstractItemView::SelectItems);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    new CurrentCellMark(table);
}

QTableWidgetItem* explained_cell(const QString& text, const QString& explanation,
                                 Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setToolTip(explanation);
    item->setData(Qt::AccessibleDescriptionRole, explanation);
    return item;
}

void close_on_escape(QWidget& window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // WindowShortcut: Escape works from any control in this window, but not from another window.
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, [&window] {
        window.close();
        if (QWidget* owner = window.parentWidget()) {
            owner->window()->raise();
            owner->window()->activateWindow();
        }
    });
}

FocusRing::FocusRing(QWidget& window)
    : QWidget(&window) {
    setObjectName(QStringLiteral("focus_ring"));
    // Mouse events pass through to the control underneath, and NoFocus keeps the ring from ever
    // being the focused widget it follows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* focused) {
    if (target_)
        target_->removeEventFilter(this);
    // Only a control strictly inside the ring's own window is followed. The window itself, a
    // control of another window, or no focus at all give no target, and the ring hides.
    target_ = focused && focused != parentWidget() && parentWidget()->isAncestorOf(focused)
                  ? focused
                  : nullptr;
    if (target_)
        target_->installEventFilter(this);
    place();
}

void FocusRing::place() {
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    // This is the target's origin in the window's coordinates. A target at (10, 20) sized 100 by
    // 30 gives a ring at (8, 18) sized 104 by 34.
    const QRect around(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
    setGeometry(around.adjusted(-ring_width, -ring_width, ring_width, ring_width));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window's text colour, which reads on its background and on a box's.
void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), ring_width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The pen is centred on the path, so a rectangle inset by half the line width keeps both
    // pixels of the line inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(ring_width / 2.0, ring_width / 2.0, -ring_width / 2.0,
                                             -ring_width / 2.0));
}

Announcer::Announcer(QWidget& window)
    : QWidget(&window) {
    setObjectName(QStringLiteral("announcement"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Shown, for a screen reader to heed it, but a pixel with nothing drawn.
    setGeometry(0, 0, 1, 1);
    // Its screen reader's object is a notification, made by this factory.
    use_own_accessibles();
}

// Empty text is ignored, so the name stays the latest real announcement.
void Announcer::announce(const QString& text) {
    if (!text.isEmpty())
        setAccessibleName(text);
}

} // namespace unitfund
