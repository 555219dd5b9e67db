// The baseline for start-up: the smallest Qt window worth the name, one
// label in a top-level widget, started and shown the way the program is.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    QLabel label(QStringLiteral("Unit Fund Evolution"), &window);
    window.show();
    return app.exec();
}
