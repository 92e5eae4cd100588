#pragma once
// The outline of a selected region or a stamp: a band two pixels wide just inside the rectangle,
// dashes of black and white in turn, so that on any picture half of it stands out, dark on light
// or light on dark.

#include <QRect>

class QPainter;

namespace kivo {

inline constexpr int kDashLength = 4;  // pixels of black, then as many of white

void PaintDashedOutline(QPainter& painter, QRect around);

}  // namespace kivo
