#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "ui/start_up.h"

int main(int argc, char** argv) {
    // No display is needed, nor is one there when gtest_discover_tests lists
    // the tests at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A death test starts this binary afresh instead of forking a process
    // that already holds an application object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    // Made as the program makes it.
    const std::unique_ptr<QApplication> app = unitfund::start_application(argc, argv);
    return RUN_ALL_TESTS();
}
