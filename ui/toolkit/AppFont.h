#pragma once
// The one font of every window, built into the program: the fixed layouts were drawn for a small
// dialog font, and the fonts a machine happens to have do not hold their texts.

#include <QFont>

namespace kivo {

inline constexpr double kAppFontPoints = 8.25;

// Registers the built-in font and makes it the application font, menus and boxes included.
// Call once, after the application object exists and before any window is built.
QFont UseBuiltInFont();

}  // namespace kivo
