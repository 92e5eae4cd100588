#pragma once
// Whether a window can be shown at all before the toolkit is started.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kivo {

// What a window platform needs to start: an X display ("xcb"), a Wayland compositor ("wayland",
// "wayland-egl" and the other "wayland…" ones), or neither ("offscreen", "vnc", "linuxfb" …).
enum class DisplayServer { None, X, Wayland };
DisplayServer ServerOf(const std::string& platform);

// The platforms Qt tries in turn, as it reads QT_QPA_PLATFORM: the names separated by ";", each
// lowercased with its options after ":" aside, empty ones skipped. Unset or empty, Qt's own
// choice on X11 and Wayland systems: "wayland" first when WAYLAND_DISPLAY is set (even empty) or
// XDG_SESSION_TYPE is "wayland", then "xcb".
std::vector<std::string> PlatformsTried(const char* qpaPlatform, bool waylandHinted);

// Qt starts on the first platform tried that is installed and whose display server is reached,
// and aborts when there is none. Null when it starts; else the one line that says which display
// is missing. Null too when no platform tried is installed: that is told before (PlatformPlugins.h).
std::optional<std::string> MissingDisplayLine(const std::vector<std::string>& tried,
                                              const std::vector<std::string>& installed,
                                              const std::function<bool(DisplayServer)>& reached);

// The platforms Qt tries in this environment, where a display server is needed to start: none where
// the system's own platform needs none (Windows, macOS).
std::vector<std::string> PlatformsTriedHere();

// The line for this environment, with the platforms whose plugins are installed (by the names
// QT_QPA_PLATFORM takes); null where a display is there, or is always there (Windows, macOS).
std::optional<std::string> MissingDisplayMessage(const std::vector<std::string>& installed);

// The name of the system's own window platform where Qt has one fixed platform for the system
// ("windows"); null where Qt chooses among several (X11, Wayland) or the system has no such name.
const char* NativeWindowPlatform();

// The window platform for a run that shows no window and must not need a display: Qt's offscreen
// one on X11 and Wayland systems; null where the system's own platform needs none.
const char* HeadlessPlatform();

}  // namespace kivo
