#include "ui/widgets/DashedOutline.h"

#include <QPaintDevice>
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

// Only the band is copied, a side at a time: the inside of a large region is left untouched.
void KeptDashedOutline::Paint(QPainter& painter, QRect around) {
    const qreal scale = painter.device()->devicePixelRatioF();
    if (scale != static_cast<int>(scale)) {
        PaintDashedOutline(painter, around);
        return;
    }
    if (kept_.deviceIndependentSize().toSize() != around.size() || kept_.devicePixelRatio() != scale) {
        kept_ = QPixmap(around.size() * scale);
        kept_.setDevicePixelRatio(scale);
        kept_.fill(Qt::transparent);
        QPainter drawing(&kept_);
        PaintDashedOutline(drawing, QRect(QPoint(0, 0), around.size()));
    }
    const int band = 2, width = around.width(), height = around.height();
    const QRect sides[] = {{0, 0, width, band},
                           {0, height - band, width, band},
                           {0, band, band, height - 2 * band},
                           {width - band, band, band, height - 2 * band}};
    for (const QRect& side : sides)
        painter.drawPixmap(around.topLeft() + side.topLeft(), kept_,
                           QRectF(QPointF(side.topLeft()) * scale, QSizeF(side.size()) * scale));
}

}  // namespace kivo
