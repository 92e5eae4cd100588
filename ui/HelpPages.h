#pragma once
// The three How To Use pages: the palette (Form2), the board (Form3) and the menu bar (Form4).
// Each is built in its initial state; Next and Back move between them through the window set.
// Each page is a tool window owned by the editor, so it stays above the editor.

#include <string>

class QWidget;

namespace kivo {

class WindowSet;

QWidget* MakeForm2(WindowSet& windows, QWidget* editor);
QWidget* MakeForm3(WindowSet& windows, QWidget* editor);
// The menu page says where Save to Disk writes, which depends on where the program in its folder
// lies: beside it, or in the user's data folder for an installed program.
QWidget* MakeForm4(WindowSet& windows, QWidget* editor, const std::string& programFolder);

}  // namespace kivo
