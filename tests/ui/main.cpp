#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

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
    testing::InitGoogleTest(&argc, argv);
    // Made as the program makes it.
    const std::unique_ptr<QApplication> app = unitfund::start_application(argc, argv);
    return RUN_ALL_TESTS();
}
