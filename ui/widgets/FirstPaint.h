#pragma once
// Work that a window can do without once it is on the screen, put after its first paint.

#include <functional>

class QWidget;

namespace kivo {

// Runs `then` once, when the event loop is next idle after `window`'s first paint, its pixels then
// on the screen; never when the window is gone first.
void AfterFirstPaint(QWidget* window, std::function<void()> then);

}  // namespace kivo
