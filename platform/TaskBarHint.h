#pragma once
// The window manager's hint that keeps a top-level window off the task bar, for window systems
// whose toolkit has no call for it.

#include <cstdint>

namespace kivo {

// On X11: adds _NET_WM_STATE_SKIP_TASKBAR to the state of the window with this id, which must not
// be mapped yet (Qt keeps the states it finds when it maps the window). Elsewhere: does nothing.
// True when the hint was set.
bool SetSkipTaskBarHint(std::uintptr_t x11Window);

// On Windows: takes back the window's request for attention (FlashWindowEx with FLASHW_STOP).
// Under Wine that also asks the X window manager to drop the window's
// _NET_WM_STATE_DEMANDS_ATTENTION, which a manager such as IceWM sets on a window it did not
// focus when it was mapped, and for which it lists the window in its task bar whatever its
// skip-task-bar hint. Elsewhere: does nothing.
void StopAskingForAttention(std::uintptr_t window);

}  // namespace kivo
