#pragma once
// The look of a tile button, drawn into a larger widget: a plain face with the picture centred on
// it and a raised two-pixel edge. While held down the edge sinks and the picture moves by a pixel;
// a checked button stays sunken, gets the pressed face, a light shade of the selection colour,
// and a two-pixel ring in the selection colour inside its edge, so the selected one of a group is
// found at a glance. Filled rectangles only, no paths: a repaint
// stays cheap on a board of 216 cells.

#include <QPixmap>
#include <QRect>

class QPainter;
class QPalette;
class QWidget;

namespace kivo {

struct FaceState {
    bool down = false;     // held by the mouse or by Space
    bool checked = false;  // the selected slot of a palette
    bool focused = false;  // has the keyboard focus: a dotted ring inside the picture's edge
};

// Paints every pixel of `outer` in `colours` (whose current group is the button's: disabled for a
// disabled one).
void PaintPictureFace(QPainter& painter, const QPalette& colours, QRect outer, const QPixmap& picture, FaceState state);

// The disabled look of a picture, as the widget's style greys icons.
QPixmap GreyedPicture(const QWidget* widget, const QPixmap& picture);

}  // namespace kivo
