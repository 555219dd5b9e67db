#include "ui/start_up.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "texts/start_up_texts.h"
#include "ui/accessibility.h"

namespace unitfund {

namespace {

// One message Qt gave while connecting, kept whole (its context's texts may
// not outlive the call).
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

// What the handler below reads and writes. qInstallMessageHandler takes a
// plain function, so this is the one place it can live; it is used only while
// the application object is being made.
struct Connecting {
    std::vector<HeldMessage> held;
    std::string program;
};
Connecting& connecting() {
    static Connecting state;
    return state;
}

std::optional<std::string> variable(const char* name) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return std::nullopt;
    return value.toStdString();
}

// A fatal message while Qt connects means that no window system could be
// started: Qt would abort after it.
void hold_or_end(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const DisplayEnvironment environment{.platform = variable("QT_QPA_PLATFORM"),
                                             .display = variable("DISPLAY"),
                                             .wayland_display = variable("WAYLAND_DISPLAY")};
        const std::string line = no_display_message(connecting().program, environment) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    connecting().held.push_back(
        {type, context.file, context.function, context.category, context.line, text});
}

} // namespace

std::unique_ptr<QApplication> start_application(int& argc, char** argv) {
    const std::string invoked = argc > 0 && argv[0] ? argv[0] : "unitfund";
    connecting().program = invoked.substr(invoked.rfind('/') + 1);
    const QtMessageHandler passed_on = qInstallMessageHandler(hold_or_end);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(passed_on);
    for (const HeldMessage& message : connecting().held) {
        if (!passed_on)
            break;
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        passed_on(message.type, context, message.text);
    }
    connecting().held.clear();

    // The file name as it was started, a copy's or a link's own; on Windows
    // the command may leave out ".exe", so the file's own path is taken.
#ifdef Q_OS_WIN
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
#else
    const std::string executable = invoked;
#endif
    QCoreApplication::setApplicationName(QString::fromStdString(application_title(executable)));
    // Selected text (a box's text selected for retyping) reads as well as
    // any other text.
    QApplication::setPalette(with_readable_selection(QApplication::palette()));
    return app;
}

} // namespace unitfund
