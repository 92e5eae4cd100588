/*
 * Paints the icon in 32-bit colour, where QPainter can work, and then reduces it to a fixed table
 * of sixteen colours. Other sizes are scaled from a freshly drawn copy and brought back to that
 * same table.
 */
#include "ui/icon/IconPicture.h"

#include <QPainter>

namespace kivo {

QImage AboutIcon() {
    // A small board: a wall border, a ball, the player and the exit, on white.
    QImage image(32, 32, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the whole square is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Without a pen a rectangle covers exactly its given size: the bottom bar fills rows 28 to 31.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128));
    painter.drawRect(0, 0, 32, 4);
    painter.drawRect(0, 28, 32, 4);
    painter.drawRect(0, 0, 4, 32);
    painter.drawRect(28, 0, 4, 32);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(6, 6, 8, 8);
    painter.setBrush(QColor(255, 255, 0));
    painter.drawEllipse(17, 15, 9, 9);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawRect(7, 19, 7, 7);
    // Painting has to end before the image is converted.
    painter.end();
    // The sixteen colours of the classic icon palette.
    const QList<QRgb> colours = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                 0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    return image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

QImage AboutIconAt(int size) {
    const QImage icon = AboutIcon();
    // Fast scaling picks existing pixels and blends none, so at 256 each pixel becomes an 8 by 8
    // block and no new colour arises.
    return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_Indexed8, icon.colorTable());
}

}  // namespace kivo
