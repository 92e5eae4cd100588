#pragma once
// Window layouts are given in twips; Qt places widgets in device-independent pixels, 15 twips
// each, so high-DPI scaling sizes the windows on any screen.

#include <QRect>
#include <QWidget>

namespace kivo {

constexpr int Px(int twips) { return (twips + 7) / 15; }
inline QPoint TwipsPoint(int left, int top) { return {Px(left), Px(top)}; }
inline QRect TwipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// Centres the window, its frame included, on the available area of its screen; and again once
// the window manager has given it its frame, which happens only after the window is shown.
void CentreOnScreen(QWidget* window);

}  // namespace kivo
