#include "ui/caption_fit.h"

#include <QFontMetrics>
#include <QLabel>

namespace unitfund {

bool captions_fit(const QFont& font, const QList<QLabel*>& captions) {
    const QFontMetrics metrics(font);
    for (const QLabel* caption : captions) {
        const int right = caption->x() + metrics.size(Qt::TextSingleLine, caption->text()).width();
        if (caption->buddy() && right > caption->buddy()->x())
            return false;
    }
    return true;
}

QFont fitted_caption_font(QFont font, const QList<QLabel*>& captions) {
    while (font.pixelSize() > 1 && !captions_fit(font, captions))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace unitfund
