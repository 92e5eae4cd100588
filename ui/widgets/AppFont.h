#pragma once
// The one font of every window, built into the program: the fixed layouts were drawn for a small
// dialog font, and the fonts a machine happens to have do not hold their texts.

#include <QFont>

namespace kivo {

inline constexpr double kAppFontPoints = 8.25;

// Registers the built-in font and makes it the application font, menus and boxes included.
// Call once, after the application object exists and before any window is built.
QFont UseBuiltInFont();

// The window platform with the font engine that draws the built-in font with grey levels, as on
// Linux: on Qt's Windows platform its FreeType engine. Qt's default engine there has the system
// draw the glyphs, which Wine does in two colours (at 8.25 points "lvl5" reads like "M5"); the
// FreeType engine gives the same advances and line heights, so no layout changes. Other
// platforms, and a Windows platform whose font engine is chosen already, are kept as they are.
QByteArray WithBuiltInFontEngine(const QByteArray& platform);

// Chooses that engine for the application about to be made, whichever way the platform comes:
// the -platform argument, else QT_QPA_PLATFORM, else nativePlatform (the system's own, or null).
void ChooseBuiltInFontEngine(int argc, char** argv, const char* nativePlatform);

}  // namespace kivo
