/*
 * Checks two start-up texts: the window title taken from a program's path, and the one-line
 * message given when no window can be shown. The title cases run as a parameterized table with one
 * case per path. Each case prints as its path, so a failure names the input. The message cases
 * compare whole strings, each ending in the same advice, for each mix of display variables and a
 * platform override.
 */
#include "texts/start_up_texts.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace unitfund {
namespace {

// One path and the title expected from it, as C strings so the cases can be written as plain
// aggregates.
struct TitleCase {
    const char* path;
    const char* title;
};
// gtest uses this overload to print a failing case by its path instead of its raw bytes.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.path;
}
class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, IsTheFileNameWithoutItsLastExtension) {
    EXPECT_EQ(application_title(GetParam().path), GetParam().title);
}

// Only the last extension of the last path part is dropped, so "unitfund.v2.exe" keeps ".v2". A
// dot in a directory ("a.b") is ignored, a leading dot is kept (".unitfund"), and a trailing lone
// dot is removed.
INSTANTIATE_TEST_SUITE_P(Paths, ApplicationTitle,
                         testing::Values(TitleCase{"/usr/bin/unitfund", "unitfund"},
                                         TitleCase{"/opt/unitfund.v2", "unitfund"},
                                         TitleCase{"unitfund.v2.exe", "unitfund.v2"},
                                         TitleCase{"C:/Apps/unitfund.exe", "unitfund"},
                                         TitleCase{"/home/a.b/unitfund", "unitfund"},
                                         TitleCase{"/home/a/.unitfund", ".unitfund"},
                                         TitleCase{"/home/a/unitfund.", "unitfund"},
                                         TitleCase{"unitfund", "unitfund"}));

TEST(NoDisplayMessage, SaysWhyInOneLineAndSuggestsADesktopOrXvfbRun) {
    const std::string advice =
        "; run it on a desktop, or without one under a virtual display: xvfb-run unitfund";
    // Empty settings stand for neither variable being set; each later call sets only the fields it
    // names by designated initializer.
    EXPECT_EQ(no_display_message("unitfund", {}),
              "unitfund: cannot show the window: no display (neither DISPLAY nor WAYLAND_DISPLAY "
              "is set)" +
                  advice);
    EXPECT_EQ(no_display_message("unitfund", {.display = ":7"}),
              "unitfund: cannot show the window: the display DISPLAY=:7 cannot be opened" + advice);
    EXPECT_EQ(no_display_message("unitfund", {.wayland_display = "wayland-1"}),
              "unitfund: cannot show the window: the display WAYLAND_DISPLAY=wayland-1 cannot be "
              "opened" +
                  advice);
    EXPECT_EQ(no_display_message("unitfund", {.display = ":0", .wayland_display = "wayland-0"}),
              "unitfund: cannot show the window: neither DISPLAY=:0 nor WAYLAND_DISPLAY=wayland-0 "
              "can be opened" +
                  advice);
    // Once a platform is named, the message speaks of it alone, though DISPLAY is set too, and the
    // program name in the advice follows the first argument.
    EXPECT_EQ(no_display_message("uf", {.platform = "eglfs", .display = ":0"}),
              "uf: cannot show the window: the window system QT_QPA_PLATFORM=eglfs cannot be "
              "started; run it on a desktop, or without one under a virtual display: xvfb-run uf");
}

} // namespace
} // namespace unitfund
