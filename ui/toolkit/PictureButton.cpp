#include "PictureButton.h"

#include <QEvent>
#include <QPainter>

namespace kivo {

namespace {
// A one-pixel edge round `area`, lit from the top left, drawn as two overlapping fills: the lower
// right colour under the whole area, the upper left one over all of it but the last column and row.
// The inside is painted over afterwards.
void FillEdge(QPainter& painter, QRect area, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(area, bottomRight);
    painter.fillRect(area.adjusted(0, 0, -1, -1), topLeft);
}
}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

// Polishing the button clears the opaque flag and asks for hover repaints, which this button
// does not show; undo both once polishing is done.
bool PictureButton::event(QEvent* event) {
    const bool handled = QPushButton::event(event);
    if (event->type() == QEvent::Polish) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_Hover, false);
    }
    return handled;
}

QPixmap PictureButton::Picture() {
    const QIcon current = icon();
    if (!isEnabled()) return current.pixmap(iconSize(), devicePixelRatio(), QIcon::Disabled);
    if (current.cacheKey() != pictureKey_) {
        picture_ = current.pixmap(iconSize(), devicePixelRatio());
        pictureKey_ = current.cacheKey();
    }
    return picture_;
}

// Filled rectangles only, no paths: a repaint stays cheap on a board of 216 buttons.
void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const bool sunken = isDown() || isChecked();
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const QColor light = colours.color(QPalette::Light), shadow = colours.color(QPalette::Shadow);
    const QColor midlight = colours.color(QPalette::Midlight), dark = colours.color(QPalette::Dark);
    FillEdge(painter, outer, sunken ? shadow : light, sunken ? light : shadow);
    if (hasFocus())  // the focus shows as a coloured inner edge, leaving the picture whole
        painter.fillRect(inner, colours.color(QPalette::Highlight));
    else
        FillEdge(painter, inner, sunken ? dark : midlight, sunken ? midlight : dark);
    painter.fillRect(outer.adjusted(2, 2, -2, -2), colours.brush(QPalette::Button));

    const QPixmap picture = Picture();
    const QSize size = picture.deviceIndependentSize().toSize();
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    painter.drawPixmap(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) + shift, picture);
}

}  // namespace kivo
