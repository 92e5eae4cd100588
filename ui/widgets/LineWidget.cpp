#include "ui/widgets/LineWidget.h"

#include <QPainter>

#include "ui/widgets/Geometry.h"

namespace kivo {

LineWidget::LineWidget(QWidget* parent, const QString& name, QPoint fromTwips, QPoint toTwips, QColor colour, int width)
    : QWidget(parent),
      from_(TwipsPoint(fromTwips.x(), fromTwips.y())),
      to_(TwipsPoint(toTwips.x(), toTwips.y())),
      colour_(colour),
      width_(width) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(QRect(from_, to_).normalized().adjusted(-width, -width, width, width));
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint from = from_ - pos(), to = to_ - pos();
    if (from.y() == to.y() || from.x() == to.x()) {
        // A level or upright line covers `width` pixels from its coordinate down or to the right,
        // so a thick stroke one pixel below a thin one lies beside it rather than over it.
        const QRect span = QRect(from, to).normalized();
        const bool level = from.y() == to.y();
        painter.fillRect(QRect(span.topLeft(), QSize(level ? span.width() : width_, level ? width_ : span.height())),
                         colour_);
    } else {
        painter.setPen(QPen(colour_, width_));
        painter.drawLine(from, to);
    }
}

}  // namespace kivo
