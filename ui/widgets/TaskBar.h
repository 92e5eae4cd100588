#pragma once
// Top-level windows that have no entry in the task bar.

#include <QWidget>

namespace kivo {

// Call before the window is first shown. On X11 it sets the window manager's skip-task-bar hint;
// on Windows it gives a window that no other window owns a hidden owner, as owned windows get
// no task-bar button, so the window keeps its own kind of frame and no visible window owns it.
// On Windows, too, each time the window is shown it takes back a request for attention, which
// under Wine a window manager may have set for it and then list it in its task bar.
void KeepOffTaskBar(QWidget* window);

}  // namespace kivo
