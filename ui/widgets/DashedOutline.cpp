#include "ui/widgets/DashedOutline.h"

#include <QPainter>
#include <QPen>

namespace kivo {

// The pen runs along the middle of the band; a square cap fills its corners.
void PaintDashedOutline(QPainter& painter, QRect around) {
    const QRectF middle = QRectF(around).adjusted(1, 1, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(middle);
    QPen dashes(Qt::black, 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({kDashLength / 2.0, kDashLength / 2.0});  // in widths of the pen
    painter.setPen(dashes);
    painter.drawRect(middle);
    painter.restore();
}

}  // namespace kivo
