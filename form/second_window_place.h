#pragma once

namespace unitfund {

// A size on the screen, in pixels.
struct ScreenSize {
    int width = 0, height = 0;
    friend constexpr bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A rectangle on the screen, in pixels: its top-left corner and its size.
// Its right and bottom are the first column and row past it.
//   {10, 20, 30, 40}: right 40, bottom 60; empty where a side is 0 or less
struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr ScreenSize size() const { return {width, height}; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    // Whether `inner` (not empty) lies wholly inside this one.
    constexpr bool contains(const ScreenRect& inner) const {
        return !empty() && !inner.empty() && inner.left >= left && inner.top >= top &&
               inner.right() <= right() && inner.bottom() <= bottom();
    }
    // Whether the two share a pixel.
    constexpr bool intersects(const ScreenRect& other) const {
        return !empty() && !other.empty() && left < other.right() && other.left < right() &&
               top < other.bottom() && other.top < bottom();
    }
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where a second window's frame (`frame` big) goes, the main window's frame
// being `main` and the work area `area`: beside the main window, to its
// right or else to its left, its top level with the main window's as far as
// the area allows, where the whole frame fits the area there. Otherwise it
// goes over the main window, on the side of `keep_clear` (the step buttons)
// with more room, 8 pixels away from it, as far from it as the area allows;
// narrowed to that room where it is wider, and shortened to the area where
// it is taller. An empty `keep_clear` leaves the whole area as the room.
//   frame 400x300, main 93,46 1273x722, area 0,0 1366x768, buttons from x 124 to 225
//     -> 966,46 400x300 (over the diagram, at the area's right edge)
//   frame 400x300, main 130,118 1273x722, area 0,0 1920x1200 -> 1403,118 (beside)
//   frame 1000x300, the same, buttons from x 161 to 262 -> 920,118 1000x300 (over)
//   frame 1000x300, main 0,0 1024x768, area 0,0 1024x768, buttons from x 35 to 147
//     -> 156,0 868x300 (narrowed to the room right of the buttons)
ScreenRect second_window_place(ScreenSize frame, const ScreenRect& main,
                               const ScreenRect& keep_clear, const ScreenRect& area);

} // namespace unitfund
