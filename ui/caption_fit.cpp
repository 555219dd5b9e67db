/*
 * Finds the largest caption font pixel size at which each caption, on one line, ends at or before
 * the left edge of its box, stepping down one pixel at a time. captions_fit checks shown labels at
 * their current places; the zoom path checks the layout table's captions at their zoomed places.
 */
#include "ui/caption_fit.h"

#include <QFontMetrics>
#include <QLabel>

#include "form/layout.h"

namespace unitfund {

namespace {

// Whether a caption starting at `left` ends, in `metrics`, before `box_left`.
bool caption_fits(const QFontMetrics& metrics, const QString& text, int left, int box_left) {
    // Touching the box is allowed: a caption at 10 measuring 90 fits a box at 100.
    return left + metrics.size(Qt::TextSingleLine, text).width() <= box_left;
}

bool layout_captions_fit(const QFont& font, int percent) {
    const QFontMetrics metrics(font);
    for (const Control& caption : controls) {
        // Captions with no buddy have no box to end before, so they are skipped.
        if (caption.kind != ControlKind::Caption || caption.buddy.empty())
            continue;
        const QString text = QString::fromUtf8(caption.text.data(), qsizetype(caption.text.size()));
        if (!caption_fits(metrics, text, zoomed(caption.left, percent),
                          zoomed(find_control(caption.buddy)->left, percent)))
            return false;
    }
    return true;
}

} // namespace

bool captions_fit(const QFont& font, const QList<QLabel*>& captions) {
    const QFontMetrics metrics(font);
    for (const QLabel* caption : captions)
        if (caption->buddy() &&
            !caption_fits(metrics, caption->text(), caption->x(), caption->buddy()->x()))
            return false;
    return true;
}

QFont fitted_caption_font(QFont font, const QList<QLabel*>& captions) {
    // The loop stops at 1 pixel. A font with no pixel size (pixelSize -1) is returned unchanged.
    while (font.pixelSize() > 1 && !captions_fit(font, captions))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QFont zoomed_caption_font(const QFont& design, int percent) {
    QFont font = design;
    font.setPixelSize(zoomed(design.pixelSize(), percent));
    while (font.pixelSize() > 1 && !layout_captions_fit(font, percent))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace unitfund
