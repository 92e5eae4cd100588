#pragma once
// Whether a window can be shown at all before the toolkit is started.

namespace kivo {

// On X11 and Wayland systems, when neither the X display nor the Wayland compositor that Qt is to
// use can be reached (none named, or one named that is not running), the one line that says so;
// Qt would abort with a longer one. Null where a display is there or is always there.
const char* MissingDisplayMessage();

// The name of the system's own window platform where Qt has one fixed platform for the system
// ("windows"); null where Qt chooses among several (X11, Wayland) or the system has no such name.
const char* NativeWindowPlatform();

// The window platform for a run that shows no window and must not need a display: Qt's offscreen
// one on X11 and Wayland systems; null where the system's own platform needs none.
const char* HeadlessPlatform();

}  // namespace kivo
