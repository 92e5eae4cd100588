#include "PictureButton.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kivo {

namespace {
// A one-pixel edge round `area`, lit from the top left, drawn as two overlapping fills: the lower
// right colour under the whole area, the upper left one over all of it but the last column and row.
// The inside is painted over afterwards.
void FillEdge(QPainter& painter, QRect area, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(area, bottomRight);
    painter.fillRect(area.adjusted(0, 0, -1, -1), topLeft);
}

// A one-pixel ring whose pixels take turns between two colours, so that it shows on any picture.
void FillDottedRing(QPainter& painter, QRect ring, const QColor& one, const QColor& other) {
    const QRect sides[] = {{ring.left(), ring.top(), ring.width(), 1},
                           {ring.left(), ring.bottom(), ring.width(), 1},
                           {ring.left(), ring.top(), 1, ring.height()},
                           {ring.right(), ring.top(), 1, ring.height()}};
    for (const QRect& side : sides) {
        painter.fillRect(side, one);
        painter.fillRect(side, QBrush(other, Qt::Dense4Pattern));
    }
}

// The face of a checked button: the light colour and the selection colour half and half.
QColor PressedFace(const QPalette& colours) {
    const QColor light = colours.color(QPalette::Light), tint = colours.color(QPalette::Highlight);
    const auto mix = [](int a, int b) { return (a + b) / 2; };
    return QColor(mix(light.red(), tint.red()), mix(light.green(), tint.green()), mix(light.blue(), tint.blue()));
}
}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

void PictureButton::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    greyed_ = QPixmap();
    setIcon(picture);  // repaints
}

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

const QPixmap& PictureButton::Shown() {
    if (isEnabled() || picture_.isNull()) return picture_;
    if (greyed_.isNull()) {
        QStyleOption option;
        option.initFrom(this);
        greyed_ = style()->generatedIconPixmap(QIcon::Disabled, picture_, &option);
    }
    return greyed_;
}

// Filled rectangles only, no paths: a repaint stays cheap on a board of 216 buttons.
void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const bool sunken = isDown() || isChecked();
    const QRect outer = rect();
    const QColor light = colours.color(QPalette::Light), shadow = colours.color(QPalette::Shadow);
    const QColor midlight = colours.color(QPalette::Midlight), dark = colours.color(QPalette::Dark);
    FillEdge(painter, outer, sunken ? shadow : light, sunken ? light : shadow);
    FillEdge(painter, outer.adjusted(1, 1, -1, -1), sunken ? dark : midlight, sunken ? midlight : dark);
    const QRect face = outer.adjusted(2, 2, -2, -2);
    if (isChecked())
        painter.fillRect(face, PressedFace(colours));
    else
        painter.fillRect(face, colours.brush(QPalette::Button));

    const QPixmap& picture = Shown();
    const QSize size = picture.deviceIndependentSize().toSize();
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    const QRect place(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) + shift, size);
    painter.drawPixmap(place.topLeft(), picture);
    // The focus shows just inside the picture's edge, leaving the button's edge to show its state.
    if (hasFocus())
        FillDottedRing(painter, (size.isEmpty() ? face : place).adjusted(1, 1, -1, -1), colours.color(QPalette::Button),
                       colours.color(QPalette::ButtonText));
}

}  // namespace kivo
