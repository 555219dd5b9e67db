#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

#include "form/second_window_place.h"

class QWidget;

namespace unitfund {

// Where a window's frame goes on its screen: `designed` (from the screen's
// top-left corner) when the whole frame fits the screen's available area
// there; otherwise moved up and left just enough to fit, but never past the
// area's top-left corner (a frame larger than the area starts there and runs
// off to the right or the bottom). Nothing is scaled.
//   designed 130,118, frame 1273x722, screen and area 0,0 1920x1200 -> 130,118
//   the same on 0,0 1366x768 -> 93,46
//   the same on 0,0 800x600 -> 0,0
//   the same on 0,0 1366x768 with a 48-pixel top panel (area 0,48 1366x720) -> 93,48
QPoint screen_place(QPoint designed, QSize frame, const QRect& screen, const QRect& available);

// How much the window system's frame adds to the window, as far as it is
// known: nothing until the window has been framed.
QSize frame_extra(const QWidget& window);

// Puts `window` at its place by screen_place, on the screen it is on, when it
// is first shown, and once more after its first frame if the window system's
// frame, not known until then, makes it stick out of the area. Each time just
// before it is placed, `fit` (when given) may size it for the area.
void place_on_screen(QWidget& window, QPoint designed,
                     std::function<void(const QRect& area)> fit = {});

// The second windows' place by the form's rule (form/second_window_place.h),
// in Qt's types.
QRect second_window_place(QSize frame, const QRect& main, const QRect& keep_clear,
                          const QRect& area);

// Moves `window`, a second window or a dialog of the main window, to its
// place by second_window_place, on the main window's screen, keeping the
// main window's step buttons (every push button on it) clear; it is narrowed
// or shortened where that place asks. The window system's frame, until the
// window has one, is taken to be the main window's.
void place_second_window(QWidget& window);

// Places `window` by place_second_window when it is first shown, and once
// more after its first frame if the window system's frame, not known until
// then, makes it reach the step buttons or stick out of the area.
void place_second_window_when_shown(QWidget& window);

} // namespace unitfund
