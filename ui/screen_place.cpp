#include "ui/screen_place.h"

#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace unitfund {

QPoint screen_place(QPoint designed, QSize frame, const QRect& screen, const QRect& available) {
    const QPoint wanted = screen.topLeft() + designed;
    const int x = std::min(wanted.x(), available.left() + available.width() - frame.width());
    const int y = std::min(wanted.y(), available.top() + available.height() - frame.height());
    return {std::max(x, available.left()), std::max(y, available.top())};
}

namespace {

// Places a window as it is first shown, and again once its first frame is on
// the screen if it turns out misplaced: by then the window manager has framed
// it, and the frame is known.
class FirstShowPlacer : public QObject {
public:
    FirstShowPlacer(QWidget& window, std::function<void()> place, std::function<bool()> misplaced)
        : QObject(&window)
        , window_(window)
        , place_(std::move(place))
        , misplaced_(std::move(misplaced)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            place_();
        } else if (event->type() == QEvent::Paint && placed_) {
            window_.removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (misplaced_())
                    place_();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    const std::function<void()> place_;
    const std::function<bool()> misplaced_;
    bool placed_ = false;
};

} // namespace

QSize frame_extra(const QWidget& window) {
    return window.frameGeometry().size() - window.geometry().size();
}

void place_on_screen(QWidget& window, QPoint designed, std::function<void(const QRect& area)> fit) {
    QWidget* placed = &window;
    auto place = [placed, designed, fit = std::move(fit)] {
        const QScreen& screen = *placed->screen();
        if (fit)
            fit(screen.availableGeometry());
        placed->move(screen_place(designed, placed->frameGeometry().size(), screen.geometry(),
                                  screen.availableGeometry()));
    };
    auto misplaced = [placed] {
        return !placed->screen()->availableGeometry().contains(placed->frameGeometry());
    };
    new FirstShowPlacer(window, std::move(place), std::move(misplaced));
}

namespace {

ScreenRect screen_rect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

QRect second_window_place(QSize frame, const QRect& main, const QRect& keep_clear,
                          const QRect& area) {
    const ScreenRect placed =
        second_window_place(ScreenSize{frame.width(), frame.height()}, screen_rect(main),
                            screen_rect(keep_clear), screen_rect(area));
    return {placed.left, placed.top, placed.width, placed.height};
}

namespace {

// The push buttons in the window itself, not in its second windows.
QList<const QPushButton*> own_buttons(const QWidget& window) {
    QList<const QPushButton*> buttons;
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->window() == &window)
            buttons << button;
    return buttons;
}

// The main window a second window belongs to: the first window up its
// owners that holds push buttons.
const QWidget* main_window_of(const QWidget& window) {
    for (const QWidget* owner = window.parentWidget(); owner; owner = owner->parentWidget()) {
        owner = owner->window();
        if (!own_buttons(*owner).isEmpty())
            return owner;
    }
    return nullptr;
}

// The step buttons on the screen: every shown push button of the window,
// as one rectangle.
QRect buttons_on_screen(const QWidget& main) {
    QRect buttons;
    for (const QPushButton* button : own_buttons(main))
        if (button->isVisible())
            buttons |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    return buttons;
}

} // namespace

void place_second_window(QWidget& window) {
    const QWidget* main = main_window_of(window);
    if (!main || !main->screen())
        return;
    const QRect area = main->screen()->availableGeometry();
    // Before its first frame the window's own frame is not known: the main
    // window's, which the same window system drew, is taken.
    QSize extra = frame_extra(window);
    if (extra.isEmpty())
        extra = frame_extra(*main);
    const QRect placed = second_window_place(window.size() + extra, main->frameGeometry(),
                                             buttons_on_screen(*main), area);
    if (placed.size() != window.size() + extra)
        window.resize(placed.size() - extra);
    window.move(placed.topLeft());
}

void place_second_window_when_shown(QWidget& window) {
    QWidget* placed = &window;
    auto misplaced = [placed] {
        const QWidget* main = main_window_of(*placed);
        if (!main)
            return false;
        const QRect frame = placed->frameGeometry();
        return frame.intersects(buttons_on_screen(*main)) ||
               !main->screen()->availableGeometry().contains(frame);
    };
    new FirstShowPlacer(
        window, [placed] { place_second_window(*placed); }, std::move(misplaced));
}

} // namespace unitfund
