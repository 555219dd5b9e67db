// The baseline for start-up: the smallest Qt window worth the name, one
// label in a top-level widget of the program's own size, started and shown
// the way the program is.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1269, 718);
    window.move(130, 118);
    QLabel label(QStringLiteral("Unit Fund Evolution"), &window);
    window.show();
    return app.exec();
}
