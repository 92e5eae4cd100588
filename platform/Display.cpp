#include "platform/Display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__unix__) && !defined(__APPLE__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#if KIVO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kivo {

const char* NativeWindowPlatform() {
#ifdef _WIN32
    return "windows";
#else
    return nullptr;
#endif
}

const char* HeadlessPlatform() {
#if defined(__unix__) && !defined(__APPLE__)
    return "offscreen";
#else
    return nullptr;
#endif
}

namespace {
constexpr const char* kNoDisplay =
    "KIVO needs a display: none is set or none can be reached (DISPLAY, WAYLAND_DISPLAY); try xvfb-run for a "
    "virtual one.";

#if defined(__unix__) && !defined(__APPLE__)
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// A Wayland compositor listens on a socket named by WAYLAND_DISPLAY, inside XDG_RUNTIME_DIR
// unless the name is a whole path. A name whose socket takes no connection has no compositor.
bool WaylandReached() {
    if (!Named("WAYLAND_DISPLAY")) return false;
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!Named("XDG_RUNTIME_DIR")) return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return reached;
}

bool XReached() {
#if KIVO_HAVE_XCB
    if (!Named("DISPLAY")) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
#else
    return Named("DISPLAY");
#endif
}
#endif
}  // namespace

// Qt aborts when the display it is to use cannot be reached; the user gets a plain message instead.
const char* MissingDisplayMessage() {
#if defined(__unix__) && !defined(__APPLE__)
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0') return XReached() || WaylandReached() ? nullptr : kNoDisplay;
    if (std::strcmp(platform, "xcb") == 0) return XReached() ? nullptr : kNoDisplay;
    if (std::strncmp(platform, "wayland", 7) == 0) return WaylandReached() ? nullptr : kNoDisplay;
#endif
    return nullptr;  // offscreen and the other platforms need no display server
}

}  // namespace kivo
