#include "Display.h"

#include <cstdlib>
#include <cstring>

#if KIVO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kivo {

namespace {
constexpr const char* kNoDisplay =
    "KIVO needs a display: none is set or none can be reached (DISPLAY, WAYLAND_DISPLAY); try xvfb-run for a "
    "virtual one.";
}  // namespace

const char* MissingDisplayMessage() {
#if defined(__unix__) && !defined(__APPLE__)
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return kNoDisplay;
#if KIVO_HAVE_XCB
    // Where X is to be used, a display that is named but cannot be reached would make Qt abort.
    const bool x11 = platform == nullptr ? !std::getenv("WAYLAND_DISPLAY") : std::strcmp(platform, "xcb") == 0;
    if (x11) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool reached = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (!reached) return kNoDisplay;
    }
#endif
#endif
    return nullptr;
}

}  // namespace kivo
