#pragma once
// Where the keyboard's focus goes as boxes open and close, and at start-up: to the box that
// opens, back to the window it belongs to when it closes, never away from another program that
// the user is working in.

#include <QDialog>
#include <QWidget>

namespace kivo {

// Asks for the window's activation, unless another program is in front, and waits briefly for
// the window system to grant it. True when the window is then active.
bool ActivateWindow(QWidget* window);

// Runs the box modal over the window it belongs to (its parent's window); once it has closed, by
// any of its buttons, Esc or its close box, that window is asked to be active again.
int RunBox(QDialog& box);

// RunBox for a dialog that the system draws where it has one of its own (the file dialogs on
// Windows), which keeps its owner disabled while it is open itself.
int RunSystemDialog(QDialog& box);

// On Windows, waits briefly until a window just shown is on the screen and active, so that a box
// opened over it at once (at start-up) opens over an active window and has the focus.
void WaitUntilShown(QWidget* window);

}  // namespace kivo
