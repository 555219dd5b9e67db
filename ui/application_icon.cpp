/*
 * Builds the application icon from PNG resources decoded lazily, and sets it on a window only
 * after that window's first paint. PngIconEngine maps each asked size to one stored side, decodes
 * that file once into its cache, and scales the result down when it is larger than asked; a clone
 * copies the cache. IconAfterFirstFrame watches one window's paint events, then hands the setting
 * of the icon to the event loop and deletes itself.
 */
#include "ui/application_icon.h"

#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <map>

namespace unitfund {

namespace {

constexpr std::array<int, 6> icon_sizes = {16, 32, 48, 64, 128, 256};

// Decodes a size of the icon when it is first asked for, and keeps it.
class PngIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = picked_side(size);
        auto found = decoded_.find(side);
        if (found == decoded_.end()) {
            QImageReader reader(QStringLiteral(":/icons/unitfund-%1.png").arg(side), "png");
            // A file that fails to decode is cached as a null pixmap, so it is not read again, and
            // the null pixmap is what gets returned.
            found = decoded_.emplace(side, QPixmap::fromImage(reader.read())).first;
        }
        const QPixmap& picture = found->second;
        // The picture is returned unscaled when it fits within the asked size, so nothing is ever
        // enlarged. Asked for 300, the 256 picture comes back as it is; asked for 40, the 48 one
        // is scaled down to 40.
        if (picture.isNull() || picture.size() == size.boundedTo(picture.size()))
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Asked for 40 by 24: min(48, 40, 24) gives 24 by 24.
        const int side = std::min({picked_side(size), size.width(), size.height()});
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : icon_sizes)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine* clone() const override { return new PngIconEngine(*this); }
    QString key() const override { return QStringLiteral("unitfund_png"); }

private:
    // The smallest picture at least as large as asked, else the largest.
    static int picked_side(const QSize& size) {
        const int wanted = std::max(size.width(), size.height());
        for (const int side : icon_sizes)
            if (side >= wanted)
                return side;
        return icon_sizes.back();
    }

    std::map<int, QPixmap> decoded_;
};

class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget& window)
        : QObject(&window)
        , window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            // The filter is removed at the first paint, so the icon is set only once.
            window_.removeEventFilter(this);
            // Once the event loop is back, the frame is on the screen.
            QTimer::singleShot(0, this, [this] {
                window_.setWindowIcon(application_icon());
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

QIcon application_icon() {
    return QIcon(new PngIconEngine);
}

void set_icon_after_first_frame(QWidget& window) {
    new IconAfterFirstFrame(window);
}

} // namespace unitfund
