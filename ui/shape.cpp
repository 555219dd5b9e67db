#include "ui/shape.h"

#include <QPainter>

namespace unitfund {

Shape::Shape(QWidget* parent)
    : QWidget(parent) {}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // A one-pixel pen draws below and to the right of the rectangle it is
    // given, so the rectangle is one pixel smaller to keep the outline inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace unitfund
