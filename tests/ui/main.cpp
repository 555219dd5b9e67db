#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // No display is needed, nor is one there when gtest_discover_tests lists
    // the tests at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A death test starts this binary afresh instead of forking a process
    // that already holds an application object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
