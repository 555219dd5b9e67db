// The built program itself, started without a display to show it on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <sys/wait.h>

#include "support/case_names.h"

namespace unitfund {
namespace {

// One way of starting the program with no display to use, and the reason it must give.
struct NoDisplay {
    const char* name;
    const char* environment; // given to env(1) before the program
    const char* reason;      // what the line says is wrong
};
void PrintTo(const NoDisplay& c, std::ostream* os) {
    *os << c.name;
}

class WithoutADisplay : public testing::TestWithParam<NoDisplay> {};

TEST_P(WithoutADisplay, TheProgramSaysSoInOneLineAndExitsWithOne) {
    // Each case writes its standard error to a file of its own under the test temp folder.
    const std::string err = testing::TempDir() + "unitfund_no_display_" + GetParam().name;
    // env -u removes every variable that could point the program at a display, and the case's own
    // variable is then added before the quoted program path.
    const std::string command =
        std::string("env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ") +
        GetParam().environment + " '" + UNITFUND_EXE + "' >/dev/null 2>'" + err + "'";
    // std::system returns a wait status; WIFEXITED is false if the program was ended by a signal
    // rather than by exiting.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1);

    std::ifstream in(err, std::ios::binary);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(said.starts_with("unitfund: cannot show the window: ")) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("; run it on a desktop, or without one under a virtual display: "
                               "xvfb-run unitfund\n"))
        << said;
    // The only newline is the last character, so the whole message is exactly one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, WithoutADisplay,
    testing::Values(NoDisplay{"NoneSet", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                    NoDisplay{"UnreachableX", "DISPLAY=:2147", "DISPLAY=:2147 cannot be opened"},
                    NoDisplay{"UnknownPlatform", "QT_QPA_PLATFORM=nowhere",
                              "QT_QPA_PLATFORM=nowhere cannot be started"}),
    testing_support::by_case_name);

} // namespace
} // namespace unitfund
