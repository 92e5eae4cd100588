#pragma once
// Window layouts are given in twips; Qt places widgets in device-independent pixels, 15 twips
// each, so high-DPI scaling sizes the windows on any screen.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kivo {

constexpr int Px(int twips) { return (twips + 7) / 15; }
inline QPoint TwipsPoint(int left, int top) { return {Px(left), Px(top)}; }
inline QRect TwipsRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

inline void CentreOnScreen(QWidget* window) {
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace kivo
