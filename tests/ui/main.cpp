#include <gtest/gtest.h>

#include <QApplication>

#include <vector>

int main(int argc, char** argv) {
    // No display is needed, nor is one there when gtest_discover_tests lists
    // the tests at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A death test starts this binary afresh instead of forking a process
    // that already holds an application object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    // The window sees the program's own name, as when it runs as the unitfund
    // executable, so that what it shows by that name (the error dialog's
    // title) can be checked against "unitfund" itself. GoogleTest keeps the
    // real path for restarting the binary in a death test.
    std::vector<char*> app_argv(argv, argv + argc + 1);
    char program_name[] = "unitfund";
    app_argv[0] = program_name;
    QApplication app(argc, app_argv.data());
    return RUN_ALL_TESTS();
}
