#pragma once
// The outline of a selected region or a stamp: a band two pixels wide just inside the rectangle,
// dashes of black and white in turn, so that on any picture half of it stands out, dark on light
// or light on dark.

#include <QPixmap>
#include <QRect>

class QPainter;

namespace kivo {

inline constexpr int kDashLength = 4;  // pixels of black, then as many of white

void PaintDashedOutline(QPainter& painter, QRect around);

// The same outline drawn once for its size and kept: a dashed pen's stroke is dear to work out,
// and each of its pixels is the pen's or left alone, the same wherever the rectangle stands.
// At a scale that is not a whole number, where a move by whole pixels of the widget falls between
// pixels of the screen, it is drawn where it stands each time.
class KeptDashedOutline {
public:
    void Paint(QPainter& painter, QRect around);

private:
    QPixmap kept_;  // transparent but for the band, its top left at the rectangle's
};

}  // namespace kivo
