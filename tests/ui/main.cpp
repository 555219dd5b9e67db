#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <memory>

#include <unistd.h>
#include <vector>

#include "ui/start_up.h"

int main(int argc, char** argv) {
    // No display is needed, nor is one there when gtest_discover_tests lists
    // the tests at build time. The offscreen screens are those of
    // screens.json: a large one first, on which the window has its designed
    // place, then the sizes the window and its dialog must fit.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" UNITFUND_TEST_SCREENS);
    // A death test starts this binary afresh instead of forking a process
    // that already holds an application object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // What the window keeps between runs (QSettings) goes to a folder of the
    // tests' own, never the user's.
    const QByteArray settings_home =
        QByteArray("/tmp/unitfund-window-tests-") + QByteArray::number(qint64(getpid()));
    qputenv("XDG_CONFIG_HOME", settings_home);
    testing::InitGoogleTest(&argc, argv);
    // The window sees the program's own name, as when it runs as the unitfund
    // executable, so that what it shows by that name (the error dialog's
    // title) can be checked against "unitfund" itself. GoogleTest keeps the
    // real path for restarting the binary in a death test.
    std::vector<char*> app_argv(argv, argv + argc + 1);
    char program_name[] = "unitfund";
    app_argv[0] = program_name;
    // Made as the program makes it.
    const std::unique_ptr<QApplication> app = unitfund::start_application(argc, app_argv.data());
    const int status = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(settings_home)).removeRecursively();
    return status;
}
