// The display check before the toolkit starts: the platforms Qt tries for QT_QPA_PLATFORM, and
// whether it would start on one of them, with and without an X display and a Wayland compositor.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/Display.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

using Names = std::vector<std::string>;

const std::string kNoX = "KIVO needs a display: no X display can be reached (DISPLAY); try xvfb-run for a virtual one.";
const std::string kNoWayland =
    "KIVO needs a display: no Wayland compositor can be reached (WAYLAND_DISPLAY), the only display that "
    "QT_QPA_PLATFORM names.";
const std::string kNeither =
    "KIVO needs a display: neither an X display (DISPLAY) nor a Wayland compositor (WAYLAND_DISPLAY) can be reached; "
    "try xvfb-run for a virtual one.";

// As Qt reads the variable: split at ";" and then ":", empty parts skipped, the name lowercased.
TEST(PlatformsTried, AreTheNamesOfTheListInTurnOptionsAside) {
    const struct {
        const char* value;
        bool waylandHinted;
        Names tried;
    } cases[] = {
        {nullptr, false, {"xcb"}},
        {nullptr, true, {"wayland", "xcb"}},
        {"", true, {"wayland", "xcb"}},
        {"xcb", true, {"xcb"}},
        {"xcb:nograb", false, {"xcb"}},
        {"wayland;xcb", false, {"wayland", "xcb"}},
        {"XCB;Wayland-EGL:a=1:b", false, {"xcb", "wayland-egl"}},
        {";;offscreen;", false, {"offscreen"}},
        {":xcb", false, {"xcb"}},  // the empty name before ":" is skipped, as Qt skips it
        {"::;:", false, {}},
        {" xcb", false, {" xcb"}},  // Qt trims nothing: no plugin has that name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EXPECT_EQ(PlatformsTried(c.value, c.waylandHinted), c.tried);
    }
}

// The first platform installed whose display is reached is where Qt starts; the line names what
// is missing of those it tried.
TEST(MissingDisplayLine, IsNothingWhereQtStartsAndElseNamesWhatIsMissing) {
    const Names installed{"xcb", "wayland", "wayland-egl", "offscreen", "minimal", "vnc"};
    const struct {
        Names tried;
        bool x, wayland;
        std::optional<std::string> line;
    } cases[] = {
        {{"xcb"}, true, false, std::nullopt},
        {{"xcb"}, false, true, kNoX},
        {{"xcb"}, false, false, kNoX},
        {{"wayland"}, false, true, std::nullopt},
        {{"wayland"}, true, false, kNoWayland},
        {{"wayland-egl"}, true, false, kNoWayland},
        {{"wayland", "xcb"}, true, false, std::nullopt},
        {{"wayland", "xcb"}, false, true, std::nullopt},
        {{"wayland", "xcb"}, false, false, kNeither},
        {{"xcb", "wayland"}, false, true, std::nullopt},
        {{"xcb", "wayland"}, false, false, kNeither},
        {{"wayland", "wayland-egl"}, true, false, kNoWayland},
        {{"xcb", "offscreen"}, false, false, std::nullopt},
        {{"vnc"}, false, false, std::nullopt},
        {{"nosuch", "xcb"}, true, false, std::nullopt},
        {{"nosuch", "xcb"}, false, false, kNoX},
        {{"wayland", "nosuch"}, false, false, kNoWayland},
        {{"nosuch"}, false, false, std::nullopt},  // told before: no plugin for it
        {{}, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& name : c.tried) trace += name + ";";
        SCOPED_TRACE(trace + (c.x ? " X" : " no X") + (c.wayland ? ", Wayland" : ", no Wayland"));
        int asked = 0;
        const auto reached = [&](DisplayServer server) {
            ++asked;
            return server == DisplayServer::X ? c.x : c.wayland;
        };
        EXPECT_EQ(MissingDisplayLine(c.tried, installed, reached), c.line);
        EXPECT_LE(asked, 2) << "each display asked once";
    }
    // A platform whose plugin is not installed is passed over, as Qt passes over it.
    EXPECT_EQ(
        MissingDisplayLine({"wayland", "xcb"}, {"xcb"}, [](DisplayServer s) { return s == DisplayServer::Wayland; }),
        kNoX);
}

// A socket that takes connections, as a compositor's does, until the end of the scope.
class Listening {
public:
    explicit Listening(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
        EXPECT_EQ(listen(fd_, 8), 0);
    }
    ~Listening() { close(fd_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    int fd_;
};

// The environment as Qt and the Wayland client library read it, with a compositor's socket in the
// runtime folder (named by WAYLAND_DISPLAY, "wayland-0" by default, or a whole path) and no X.
TEST(MissingDisplayMessage, ReadsTheEnvironmentAsQtAndTheWaylandLibraryDo) {
    TempFolder folder;
    const std::string runtime = folder.Str();
    const Listening compositor(runtime + "/wayland-0");
    const Names installed{"xcb", "wayland", "offscreen"};
    const std::optional<std::string> unset;
    const struct {
        std::optional<std::string> platform, wayland, session, runtimeDir;
        std::optional<std::string> line;
    } cases[] = {
        {"wayland", "wayland-0", unset, runtime, std::nullopt},
        {"wayland", unset, unset, runtime, std::nullopt},
        {"wayland", runtime + "/wayland-0", unset, unset, std::nullopt},
        {"wayland", "wayland-1", unset, runtime, kNoWayland},
        {"wayland", "", unset, runtime, kNoWayland},
        {"wayland", "wayland-0", unset, unset, kNoWayland},
        {"wayland", "wayland-0", unset, "relative", kNoWayland},
        {"wayland:opt;xcb", "wayland-0", unset, runtime, std::nullopt},
        {"xcb;wayland", "wayland-0", unset, runtime, std::nullopt},
        {"xcb", "wayland-0", unset, runtime, kNoX},
        {unset, "wayland-0", unset, runtime, std::nullopt},
        {unset, unset, "wayland", runtime, std::nullopt},  // the session type alone hints Wayland
        {unset, unset, "x11", runtime, kNoX},
        {unset, "wayland-1", unset, runtime, kNeither},
        {"", unset, unset, runtime, kNoX},
        {"offscreen", unset, unset, runtime, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("QT_QPA_PLATFORM " + c.platform.value_or("(unset)") + ", WAYLAND_DISPLAY " +
                     c.wayland.value_or("(unset)") + ", XDG_SESSION_TYPE " + c.session.value_or("(unset)"));
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platform), wayland("WAYLAND_DISPLAY", c.wayland),
            session("XDG_SESSION_TYPE", c.session), dir("XDG_RUNTIME_DIR", c.runtimeDir), display("DISPLAY", unset),
            socket("WAYLAND_SOCKET", unset);
        EXPECT_EQ(MissingDisplayMessage(installed), c.line);
    }
}

}  // namespace
