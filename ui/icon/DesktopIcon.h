#pragma once
// The icons the desktop shows for the installed program and its level files, in the hicolor
// theme's sizes: the design of the title bar's small board (a wall all round, a ball, the player
// and the exit on white) drawn for each size, so that its circles have smooth edges at any size
// and its straight edges fall on whole pixels, with a transparent surround.

#include <QImage>

namespace kivo {

// The program's icon: the board, its corners rounded, filling the square but for a margin of
// one thirty-second of it at 48 pixels and more, where desktops expect one.
QImage ProgramDesktopIcon(int side);

// The level file's icon: a sheet of paper, its top right corner folded, that shows the board.
QImage LevelFileIcon(int side);

}  // namespace kivo
