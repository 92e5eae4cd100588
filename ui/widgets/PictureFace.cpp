#include "ui/widgets/PictureFace.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace kivo {

namespace {
// A one-pixel edge round `area`, lit from the top left, drawn as two overlapping fills: the lower
// right colour under the whole area, the upper left one over all of it but the last column and row.
// The inside is painted over afterwards.
void FillEdge(QPainter& painter, QRect area, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(area, bottomRight);
    painter.fillRect(area.adjusted(0, 0, -1, -1), topLeft);
}

// A ring `width` pixels wide just inside `area`, in one colour.
void FillRing(QPainter& painter, QRect area, int width, const QColor& colour) {
    painter.fillRect(QRect(area.left(), area.top(), area.width(), width), colour);
    painter.fillRect(QRect(area.left(), area.bottom() - width + 1, area.width(), width), colour);
    painter.fillRect(QRect(area.left(), area.top() + width, width, area.height() - 2 * width), colour);
    painter.fillRect(QRect(area.right() - width + 1, area.top() + width, width, area.height() - 2 * width), colour);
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

void PaintPictureFace(QPainter& painter, const QPalette& colours, QRect outer, const QPixmap& picture,
                      FaceState state) {
    const bool sunken = state.down || state.checked;
    const QColor light = colours.color(QPalette::Light), shadow = colours.color(QPalette::Shadow);
    const QColor midlight = colours.color(QPalette::Midlight), dark = colours.color(QPalette::Dark);
    FillEdge(painter, outer, sunken ? shadow : light, sunken ? light : shadow);
    FillEdge(painter, outer.adjusted(1, 1, -1, -1), sunken ? dark : midlight, sunken ? midlight : dark);
    const QRect face = outer.adjusted(2, 2, -2, -2);
    if (state.checked)
        painter.fillRect(face, PressedFace(colours));
    else
        painter.fillRect(face, colours.brush(QPalette::Button));

    const QSize size = picture.deviceIndependentSize().toSize();
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    const QRect place(
        outer.topLeft() + QPoint((outer.width() - size.width()) / 2, (outer.height() - size.height()) / 2) + shift,
        size);
    painter.drawPixmap(place.topLeft(), picture);
    // The selected button of a group is ringed just inside its sunken edge, over the picture's own
    // edge: two pixels of the selection colour and, inside them, one of the text colour on it, so
    // that the ring stands out from any picture, focused or not.
    const QRect inner = face.adjusted(2, 2, -2, -2);
    if (state.checked) {
        FillRing(painter, face, 2, colours.color(QPalette::Highlight));
        FillRing(painter, inner, 1, colours.color(QPalette::HighlightedText));
    }
    // The focus shows just inside the picture's edge, leaving the button's edge to show its state;
    // on the selected button it dots the ring's inner line.
    if (state.focused)
        FillDottedRing(painter, state.checked ? inner : (size.isEmpty() ? face : place).adjusted(1, 1, -1, -1),
                       colours.color(QPalette::Button), colours.color(QPalette::ButtonText));
}

QPixmap GreyedPicture(const QWidget* widget, const QPixmap& picture) {
    if (picture.isNull()) return picture;
    QStyleOption option;
    option.initFrom(widget);
    option.state &= ~QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    return widget->style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
}

}  // namespace kivo
