#include "ui/icon/DesktopIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kivo {

namespace {

// The design's colours, those of the About box's icon.
const QColor kWall(128, 128, 128), kFloor(Qt::white), kBall(255, 0, 0), kPlayer(255, 255, 0), kExit(0, 0, 255);

// A painter with smooth edges on a transparent square.
QImage Clear(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The board of the 32-unit design drawn into `area` (in pixels, whole): its straight edges on
// whole pixels, the wall at least one pixel wide, the two circles as they fall.
void DrawBoard(QPainter& painter, const QRect& area, qreal cornerRadius) {
    const qreal unit = area.width() / 32.0;
    const auto at = [&](qreal units) { return static_cast<int>(std::lround(units * unit)); };
    const auto snapped = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRect(QPoint(area.x() + at(x), area.y() + at(y)),
                     QPoint(area.x() + at(x + w) - 1, area.y() + at(y + h) - 1));
    };
    painter.setPen(Qt::NoPen);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(area), cornerRadius, cornerRadius);
    painter.fillPath(outline, kWall);
    const int wall = std::max(1, at(4));
    painter.fillRect(area.adjusted(wall, wall, -wall, -wall), kFloor);
    painter.fillRect(snapped(7, 19, 7, 7), kExit);
    painter.setBrush(kBall);
    painter.drawEllipse(QRectF(area.x() + 6 * unit, area.y() + 6 * unit, 8 * unit, 8 * unit));
    painter.setBrush(kPlayer);
    painter.drawEllipse(QRectF(area.x() + 17 * unit, area.y() + 15 * unit, 9 * unit, 9 * unit));
}

}  // namespace

QImage ProgramDesktopIcon(int side) {
    QImage image = Clear(side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = side >= 48 ? side / 32 : 0;
    const QRect board(margin, margin, side - 2 * margin, side - 2 * margin);
    DrawBoard(painter, board, board.width() / 16.0);
    return image;
}

QImage LevelFileIcon(int side) {
    QImage image = Clear(side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = side / 32.0;
    // The sheet, 24 by 30 of the 32 units, its outline a pixel wide on half pixels so that it is sharp.
    const qreal left = std::round(4 * unit) + 0.5, right = std::round(28 * unit) - 0.5;
    const qreal top = std::round(1 * unit) + 0.5, bottom = std::round(31 * unit) - 0.5;
    const qreal fold = std::round(7 * unit);
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    painter.setBrush(QColor(216, 216, 216));
    painter.drawPath(corner);
    // The board in the sheet's lower part, 16 of its 22 units wide.
    const int boardSide = static_cast<int>(std::lround(16 * unit));
    const QRect board(static_cast<int>(std::lround(8 * unit)), static_cast<int>(std::lround(12 * unit)), boardSide,
                      boardSide);
    DrawBoard(painter, board, 0);
    return image;
}

}  // namespace kivo
