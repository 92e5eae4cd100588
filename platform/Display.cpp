/*
 * Finds out before a window is tried whether a display server can be reached, and words the
 * message if not. MissingDisplayMessage gathers the facts: PlatformsTriedHere reads the
 * environment, and XReached and WaylandReached probe the servers. The decisions lie in
 * PlatformsTried and MissingDisplayLine, which depend on their arguments alone, the probe being
 * passed in as a function. An empty result means that there is nothing to report.
 */
#include "platform/Display.h"

#include <algorithm>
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
constexpr const char* kNoX =
    "KIVO needs a display: no X display can be reached (DISPLAY); try xvfb-run for a virtual one.";
constexpr const char* kNoWayland =
    "KIVO needs a display: no Wayland compositor can be reached (WAYLAND_DISPLAY), the only display that "
    "QT_QPA_PLATFORM names.";
constexpr const char* kNeither =
    "KIVO needs a display: neither an X display (DISPLAY) nor a Wayland compositor (WAYLAND_DISPLAY) can be reached; "
    "try xvfb-run for a virtual one.";

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The parts between the separators, empty ones skipped, as Qt splits the variable.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= text.size();) {
        // When no separator is left, find gives npos and min turns it into the text's length; at
        // then passes the end and the loop stops. "a;;b" gives "a" and "b".
        const std::size_t end = std::min(text.find(separator, at), text.size());
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

#if defined(__unix__) && !defined(__APPLE__)
const char* Variable(const char* name) { return std::getenv(name); }

// The Wayland client library connects to a socket handed over in WAYLAND_SOCKET, or else the one
// WAYLAND_DISPLAY names ("wayland-0" when unset), inside XDG_RUNTIME_DIR unless the name is a
// whole path. A name whose socket takes no connection has no compositor.
bool WaylandReached() {
    // Only its presence is tested: the variable hands over a connection that is already open, and
    // using it here would take it from the client library.
    if (Variable("WAYLAND_SOCKET") != nullptr) return true;
    const char* named = Variable("WAYLAND_DISPLAY");
    std::string path = named != nullptr ? named : "wayland-0";
    if (path.empty()) return false;
    if (path.front() != '/') {
        const char* runtime = Variable("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime != '/') return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing null, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A connection that opens is proof enough; nothing is sent, and the socket is closed at once.
    const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return reached;
}

bool XReached() {
    const char* display = Variable("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
#if KIVO_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the failure has to be asked
    // for, and the object is released in both cases.
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
#else
    // Without the xcb library nothing can be probed, so a DISPLAY that is set counts as reached.
    return true;
#endif
}
#endif
}  // namespace

DisplayServer ServerOf(const std::string& platform) {
    if (platform == "xcb") return DisplayServer::X;
    // The prefix also takes in names such as "wayland-egl".
    if (platform.starts_with("wayland")) return DisplayServer::Wayland;
    return DisplayServer::None;
}

std::vector<std::string> PlatformsTried(const char* qpaPlatform, bool waylandHinted) {
    if (qpaPlatform == nullptr || *qpaPlatform == '\0') {
        if (waylandHinted) return {"wayland", "xcb"};
        return {"xcb"};
    }
    std::vector<std::string> tried;
    // Entries are separated by semicolons, and what follows a colon in one is its options:
    // "XCB:a=b;offscreen" gives "xcb" and "offscreen".
    for (const std::string& entry : Split(qpaPlatform, ';')) {
        const std::vector<std::string> parts = Split(entry, ':');
        if (!parts.empty()) tried.push_back(Lower(parts.front()));
    }
    return tried;
}

// Goes through the platforms in order and ends with nothing to report at the first installed one
// that needs no server or whose server is reached. If wayland and xcb are both installed and
// neither is reached, the answer is kNeither; if only xcb is installed, it is kNoX.
std::optional<std::string> MissingDisplayLine(const std::vector<std::string>& tried,
                                              const std::vector<std::string>& installed,
                                              const std::function<bool(DisplayServer)>& reached) {
    bool needsX = false, needsWayland = false;
    std::optional<bool> xReached, waylandReached;  // each asked once, when first needed
    for (const std::string& platform : tried) {
        // A platform that is not installed cannot open a window, so its server is neither probed
        // nor named in the message.
        if (std::find(installed.begin(), installed.end(), platform) == installed.end()) continue;
        const DisplayServer server = ServerOf(platform);
        if (server == DisplayServer::None) return std::nullopt;
        // A reference, so the answer stored through it is still there when a later platform needs
        // the same server.
        std::optional<bool>& known = server == DisplayServer::X ? xReached : waylandReached;
        if (!known) known = reached(server);
        if (*known) return std::nullopt;
        (server == DisplayServer::X ? needsX : needsWayland) = true;
    }
    if (needsX && needsWayland) return kNeither;
    if (needsX) return kNoX;
    if (needsWayland) return kNoWayland;
    // Reached when none of the platforms tried is installed: that is no display problem, so no
    // display message is given.
    return std::nullopt;
}

std::vector<std::string> PlatformsTriedHere() {
#if defined(__unix__) && !defined(__APPLE__)
    const char* session = Variable("XDG_SESSION_TYPE");
    const bool hinted =
        Variable("WAYLAND_DISPLAY") != nullptr || (session != nullptr && std::strcmp(session, "wayland") == 0);
    return PlatformsTried(Variable("QT_QPA_PLATFORM"), hinted);
#else
    return {};            // the system's own platform needs no display server
#endif
}

std::optional<std::string> MissingDisplayMessage([[maybe_unused]] const std::vector<std::string>& installed) {
#if defined(__unix__) && !defined(__APPLE__)
    std::vector<std::string> known;
    // The names tried are in lower case and are compared exactly, so the installed ones must be
    // too.
    for (const std::string& name : installed) known.push_back(Lower(name));
    return MissingDisplayLine(PlatformsTriedHere(), known, [](DisplayServer server) {
        return server == DisplayServer::X ? XReached() : WaylandReached();
    });
#else
    return std::nullopt;  // the system's own platform needs no display server
#endif
}

}  // namespace kivo
