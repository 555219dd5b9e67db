// Where a second window opens: beside the main window, or over it clear of
// the step buttons, always inside the work area.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "form/second_window_place.h"
#include "support/case_names.h"

namespace unitfund {

// Lets googletest print a ScreenRect as "left,top widthxheight" in failure messages; it sits in
// unitfund beside ScreenRect so argument-dependent lookup finds it.
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height;
}

namespace {

// frame is the second window's size; main, buttons and area are screen rectangles for the main
// window, its step buttons' column and the work area; expected is the exact place.
struct PlaceCase {
    const char* name;
    ScreenSize frame;
    ScreenRect main, buttons, area;
    ScreenRect expected;
};
// Prints only the case name, keeping failure output short.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}
class SecondWindowPlace : public testing::TestWithParam<PlaceCase> {};

// Beyond the exact place, checks two rules that hold in every case: the window fits in the area
// and never overlaps the buttons.
TEST_P(SecondWindowPlace, IsBesideTheMainWindowOrOverItsDiagramInsideTheArea) {
    const PlaceCase& c = GetParam();
    // Traced from the cases: beside on the right starts at the main window's right edge, 130 +
    // 1273 = 1403, and 1403 + 400 fits in 1920; on the left it ends at the main window's left, 600
    // - 400 = 200; a frame 900 tall under top 400 would end at 1300, so it is raised to 1200 - 900
    // = 300.
    const ScreenRect placed = second_window_place(c.frame, c.main, c.buttons, c.area);
    // Where neither side has room, it sits at the area's right edge, 1920 - 1000 = 920 or 1366 -
    // 400 = 966; too wide for the area, it is cut to the room past the buttons with an 8-pixel
    // gap, starting at 37 + 112 + 8 = 157 with width 1024 - 157 = 867, or on their left at width
    // 875 - 8 = 867.
    EXPECT_EQ(placed, c.expected);
    EXPECT_TRUE(c.area.contains(placed));
    EXPECT_FALSE(placed.intersects(c.buttons));
}

// The main window's frame as it opens on each screen, its step buttons'
// column from x 32 to 133 within its content.
INSTANTIATE_TEST_SUITE_P(Places, SecondWindowPlace,
                         testing::Values(PlaceCase{"BesideOnTheRight",
                                                   {400, 300},
                                                   {130, 118, 1273, 722},
                                                   {162, 533, 102, 286},
                                                   {0, 0, 1920, 1200},
                                                   {1403, 118, 400, 300}},
                                         PlaceCase{"BesideOnTheLeft",
                                                   {400, 300},
                                                   {600, 118, 1273, 722},
                                                   {632, 533, 102, 286},
                                                   {0, 0, 1920, 1200},
                                                   {200, 118, 400, 300}},
                                         PlaceCase{"BesideRaisedToStayInTheArea",
                                                   {400, 900},
                                                   {130, 400, 1273, 722},
                                                   {162, 815, 102, 286},
                                                   {0, 0, 1920, 1200},
                                                   {1403, 300, 400, 900}},
                                         PlaceCase{"OverTheDiagramAtTheAreasRightEdge",
                                                   {1000, 300},
                                                   {130, 118, 1273, 722},
                                                   {162, 533, 102, 286},
                                                   {0, 0, 1920, 1200},
                                                   {920, 118, 1000, 300}},
                                         PlaceCase{"OverTheDiagramOnALaptop",
                                                   {400, 300},
                                                   {93, 46, 1273, 722},
                                                   {127, 461, 102, 286},
                                                   {0, 0, 1366, 768},
                                                   {966, 46, 400, 300}},
                                         PlaceCase{"NarrowedToTheRoomBesideTheButtons",
                                                   {1000, 900},
                                                   {0, 0, 1024, 768},
                                                   {37, 457, 112, 314},
                                                   {0, 24, 1024, 744},
                                                   {157, 24, 867, 744}},
                                         PlaceCase{"ButtonsOnTheRightLeaveTheLeft",
                                                   {1000, 300},
                                                   {0, 0, 1024, 768},
                                                   {875, 457, 112, 314},
                                                   {0, 0, 1024, 768},
                                                   {0, 0, 867, 300}},
                                         PlaceCase{"NoButtonsShown",
                                                   {400, 300},
                                                   {0, 0, 1024, 768},
                                                   {},
                                                   {0, 0, 1024, 768},
                                                   {624, 0, 400, 300}}),
                         testing_support::by_case_name);

} // namespace
} // namespace unitfund
