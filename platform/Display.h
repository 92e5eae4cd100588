#pragma once
// Whether a window can be shown at all before the toolkit is started.

namespace kivo {

// On X11 and Wayland systems, when neither the X display nor the Wayland compositor that Qt is to
// use can be reached (none named, or one named that is not running), the one line that says so;
// Qt would abort with a longer one. Null where a display is there or is always there.
const char* MissingDisplayMessage();

}  // namespace kivo
