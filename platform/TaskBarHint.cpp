/*
 * Adds a window-state hint to an X11 window over a short-lived connection, and on Windows stops a
 * window's flashing. The X path looks up two atoms, reads the window's present state list, appends
 * the hint and writes the whole list back, so that states already there are kept. Where XCB or
 * Windows is not available the functions do nothing, and the hint reports false.
 */
#include "platform/TaskBarHint.h"

#ifdef _WIN32
#include <windows.h>
#endif

#if KIVO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace kivo {

#if KIVO_HAVE_XCB
namespace {

// The caller owns the reply and frees it with free. A null reply, from a failed request, becomes
// XCB_ATOM_NONE, which SetSkipTaskBarHint checks before it writes.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

// A connection of its own: X properties live in the server, so any client may set them.
bool SetSkipTaskBarHint(std::uintptr_t x11Window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool set = false;
    // xcb_connect gives back a connection object even when it fails, so the error is asked for
    // here and the disconnect below runs in both cases.
    if (!xcb_connection_has_error(connection)) {
        const auto window = static_cast<xcb_window_t>(x11Window);
        const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        std::vector<xcb_atom_t> atoms;
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
            if (reply->format == 32) {
                const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                // The length is in bytes and an atom takes 4: a 12-byte value gives 3 atoms. A
                // property that is not set has format 0 and leaves the list empty.
                atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
            }
            std::free(reply);
        }
        if (state != XCB_ATOM_NONE && skip != XCB_ATOM_NONE) {
            atoms.push_back(skip);
            const xcb_void_cookie_t change =
                xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
            // Waiting for the answer puts the hint in place before the toolkit maps the window.
            xcb_generic_error_t* error = xcb_request_check(connection, change);
            set = error == nullptr;
            std::free(error);
        }
    }
    xcb_disconnect(connection);
    return set;
}
#else
bool SetSkipTaskBarHint(std::uintptr_t) { return false; }
#endif

#ifdef _WIN32
void StopAskingForAttention(std::uintptr_t window) {
    FLASHWINFO info{sizeof(FLASHWINFO), reinterpret_cast<HWND>(window), FLASHW_STOP, 0, 0};
    FlashWindowEx(&info);
}
#else
void StopAskingForAttention(std::uintptr_t) {}
#endif

}  // namespace kivo
