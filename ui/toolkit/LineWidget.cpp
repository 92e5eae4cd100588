/*
 * Draws a straight line as a widget of its own that lets mouse events through.
 */
#include "LineWidget.h"

#include <QPainter>

#include "Geometry.h"

namespace kivo {

LineWidget::LineWidget(QWidget* parent, const QString& name, QPoint fromTwips, QPoint toTwips, QColor colour, int width)
    : QWidget(parent),
      from_(TwipsPoint(fromTwips.x(), fromTwips.y())),
      to_(TwipsPoint(toTwips.x(), toTwips.y())),
      colour_(colour),
      width_(width) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Grown by the pen width on each side so that the stroke is not clipped.
    setGeometry(QRect(from_, to_).normalized().adjusted(-width, -width, width, width));
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(colour_, width_));
    // The ends are in the parent's coordinates, the painter's origin is at pos().
    painter.drawLine(from_ - pos(), to_ - pos());
}

}  // namespace kivo
