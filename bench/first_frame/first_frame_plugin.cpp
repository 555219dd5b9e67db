// A Qt generic plugin that ends any widget program once its first frame is
// painted, writing the wall-clock time of that moment (nanoseconds since the
// epoch) to the file named by FIRST_FRAME_FILE. Loaded into an unchanged
// program by QT_QPA_GENERIC_PLUGINS=firstframe, so that bench/startup times
// the real executable from process start to first frame.
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The first paint of a top-level widget begins the first frame; a zero timer
// fires once the event loop is back, after its children are painted and the
// frame flushed to the screen.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            painted_ = true;
            QTimer::singleShot(0, [] { finish(); });
        }
        return false;
    }

private:
    static void finish() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (const char* path = std::getenv("FIRST_FRAME_FILE")) {
            if (std::FILE* out = std::fopen(path, "w")) {
                std::fprintf(out, "%lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
                std::fclose(out);
            }
        }
        std::_Exit(0);
    }

    bool painted_ = false;
};

} // namespace

class FirstFramePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_frame.json")

public:
    QObject* create(const QString&, const QString&) override { return new FirstFrameWatcher; }
};

#include "first_frame_plugin.moc"
