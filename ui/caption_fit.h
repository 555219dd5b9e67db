#pragma once

#include <QFont>
#include <QList>

class QLabel;

namespace unitfund {

// Whether every caption, at its place and in `font` on one line, ends before
// the left edge of its box (the caption's buddy).
bool captions_fit(const QFont& font, const QList<QLabel*>& captions);

// The font for the window's small texts: `font` (the desktop's message font,
// at a pixel size) when every caption fits before its box; otherwise the same
// face at the largest pixel size at which they all do. Positions and box
// sizes stay as they are.
//   DejaVu Sans 12 px, where "Bid Offer Spread" runs 3 pixels into its box
//   -> DejaVu Sans 11 px;   DejaVu Sans 9 px -> DejaVu Sans 9 px
QFont fitted_caption_font(QFont font, const QList<QLabel*>& captions);

// The small texts' font at `percent` of the design: `design` (their font at
// 100 %) scaled, then fitted as above to the layout table's captions and
// boxes where that zoom places them, whatever zoom the window shows now.
// Glyphs do not grow in proportion, so it can be smaller than the scaled size.
//   DejaVu Sans 11 px (12 px fitted at 100 %) at 100 -> 11 px;   at 110 -> 12 px
QFont zoomed_caption_font(const QFont& design, int percent);

} // namespace unitfund
