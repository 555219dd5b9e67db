#include "ui/screen_place.h"

#include <QEvent>
#include <QObject>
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

// Watches the window for its first showing and its first frame.
class Placer : public QObject {
public:
    Placer(QWidget& window, QPoint designed, std::function<void(const QRect&)> fit)
        : QObject(&window)
        , window_(window)
        , designed_(designed)
        , fit_(std::move(fit)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            place();
        } else if (event->type() == QEvent::Paint && placed_) {
            // Once the first frame is on the screen the window manager has
            // framed the window; the frame is then known.
            window_.removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (!area().contains(window_.frameGeometry()))
                    place();
            });
        }
        return false;
    }

private:
    QRect area() const { return window_.screen()->availableGeometry(); }

    void place() {
        const QScreen& screen = *window_.screen();
        if (fit_)
            fit_(screen.availableGeometry());
        window_.move(screen_place(designed_, window_.frameGeometry().size(), screen.geometry(),
                                  screen.availableGeometry()));
    }

    QWidget& window_;
    const QPoint designed_;
    const std::function<void(const QRect&)> fit_;
    bool placed_ = false;
};

} // namespace

QSize frame_extra(const QWidget& window) {
    return window.frameGeometry().size() - window.geometry().size();
}

void place_on_screen(QWidget& window, QPoint designed, std::function<void(const QRect& area)> fit) {
    new Placer(window, designed, std::move(fit));
}

} // namespace unitfund
