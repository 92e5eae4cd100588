#pragma once
// The program's icon as it is drawn: the About box's picture, and its copies at other sizes.

#include <QImage>

namespace kivo {

// The box's icon, 32 by 32 in 16 colours.
QImage AboutIcon();
// The same picture at another size, scaled without smoothing, in the same colours.
QImage AboutIconAt(int size);

}  // namespace kivo
