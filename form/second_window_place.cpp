/*
 * Places a second window beside the main window when the whole frame fits the work area to its
 * right, or else to its left. Otherwise it goes over the main window on the roomier side of
 * `keep_clear`. The size is first capped to the area, and the top is clamped so the frame stays
 * inside it vertically.
 */
#include "form/second_window_place.h"

#include <algorithm>

namespace unitfund {

ScreenRect second_window_place(ScreenSize frame, const ScreenRect& main,
                               const ScreenRect& keep_clear, const ScreenRect& area) {
    const ScreenSize size{std::min(frame.width, area.width), std::min(frame.height, area.height)};
    const int top = std::clamp(main.top, area.top, std::max(area.top, area.bottom() - size.height));
    // Beside placement is tried only when the frame needed no shrinking.
    if (size == frame) {
        if (main.right() + frame.width <= area.right())
            return {main.right(), top, frame.width, frame.height};
        if (main.left - frame.width >= area.left)
            return {main.left - frame.width, top, frame.width, frame.height};
    }
    // Over the main window: beside the step buttons, on their roomier side.
    constexpr int gap = 8;
    ScreenRect room = area;
    if (!keep_clear.empty()) {
        const int right = area.right() - keep_clear.right() - gap;
        const int left = keep_clear.left - gap - area.left;
        // Ties go to the right side.
        if (right >= left) {
            room.left = keep_clear.right() + gap;
            room.width = area.right() - room.left;
        } else {
            room.width = keep_clear.left - gap - area.left;
        }
    }
    // At least one pixel wide, even when the chosen room is zero or negative.
    const int width = std::max(1, std::min(size.width, room.width));
    // A room ending at the area's right hugs that edge: area width 1366 with width 400 gives left
    // 966.
    const bool on_right = room.right() == area.right();
    const int left = on_right ? room.right() - width : room.left;
    return {left, top, width, size.height};
}

} // namespace unitfund
