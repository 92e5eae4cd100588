#pragma once
// Whether a window can be shown at all before the toolkit is started.

namespace kivo {

// On X11 and Wayland systems, with no display named and no Qt platform chosen, or with an X
// display named that cannot be reached, the one line that says so; Qt would abort with a longer
// one. Null where a display is there or is always there.
const char* MissingDisplayMessage();

}  // namespace kivo
