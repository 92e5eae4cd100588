// Start-up as a user sees it, measured from outside the program: the time from a program's exec to
// the first content drawn into its window, on an X display with a window manager, for a program and
// its floor in turn, pair by pair, the order swapped every pair.
//
//   kivo_first_flush [--rounds N] [--target R] PROGRAM [ARG...] --beside FLOOR [ARG...]
//
// It watches the screen's top-level windows through the X server's DAMAGE extension: every window
// made on the root gets a damage record that reports when something is drawn into it. A report
// from a window of the started process (its _NET_WM_PID) whose top rows, where a menu bar or a
// title stands, are then no longer of one colour, ends the run: the process is killed at once, its
// peak memory read, and the probe waits for the window manager to settle. The rows are looked at
// because a window moved after it is mapped (a program that centres itself once it has its frame)
// is reported too, its undrawn contents copied. Each run gets an empty XDG_STATE_HOME of its own.
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/QuietSpawn.h"

extern char** environ;

namespace {

// The DAMAGE extension's requests and event, as its protocol defines them; libxcb-damage is not
// needed for three requests.
xcb_extension_t gDamage = {"DAMAGE", 0};
constexpr uint8_t kQueryVersion = 0, kCreate = 1, kSubtract = 3;
constexpr uint8_t kReportNonEmpty = 3;

struct QueryVersionRequest {
    uint8_t major, minor;
    uint16_t length;
    uint32_t clientMajor, clientMinor;
};
struct CreateRequest {
    uint8_t major, minor;
    uint16_t length;
    uint32_t damage, drawable;
    uint8_t level, pad[3];
};
struct SubtractRequest {
    uint8_t major, minor;
    uint16_t length;
    uint32_t damage, repair, parts;
};
struct DamageNotifyEvent {
    uint8_t type, level;
    uint16_t sequence;
    uint32_t drawable, damage, timestamp;
};

template <typename Request>
unsigned Send(xcb_connection_t* c, uint8_t minor, Request& request, bool withReply) {
    request.minor = minor;
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = -sizeof request & 3;
    const xcb_protocol_request_t info = {2, &gDamage, minor, static_cast<uint8_t>(withReply ? 0 : 1)};
    return xcb_send_request(c, withReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &info);
}

double Now() {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Run {
    double flush = 0;    // seconds from exec to the first drawn content
    double mapped = 0;   // seconds from exec to the window's being mapped, for reference
    double peakMiB = 0;  // the process's peak resident memory up to then
};

class Probe {
public:
    Probe() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) Fail("no X display can be reached (DISPLAY)");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &gDamage);
        if (damage == nullptr || !damage->present) Fail("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event;
        QueryVersionRequest version{0, 0, 0, 1, 1};
        free(xcb_wait_for_reply(c_, Send(c_, kQueryVersion, version, true), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        pidAtom_ = Atom("_NET_WM_PID");
        xcb_flush(c_);
    }
    ~Probe() { xcb_disconnect(c_); }

    // Starts `argv`, waits for its first drawn content, ends it.
    std::optional<Run> Measure(const std::vector<std::string>& arguments) {
        char folderName[] = "/tmp/kivo-first-flush-XXXXXX";
        if (mkdtemp(folderName) == nullptr) Fail("no temporary folder");
        std::vector<std::string> variables;
        for (char** at = environ; *at != nullptr; ++at)
            if (std::strncmp(*at, "XDG_STATE_HOME=", 15) != 0) variables.emplace_back(*at);
        variables.push_back(std::string("XDG_STATE_HOME=") + folderName);
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        const double start = Now();
        const pid_t child = kivo::SpawnQuietly(arguments, envp.data());
        if (child == -1) Fail("the program cannot be started");
        std::optional<Run> run = Watch(child, start);
        kill(child, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (run) run->peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
        Settle();
        nftw(
            folderName, [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 8,
            FTW_DEPTH | FTW_PHYS);
        return run;
    }

private:
    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "kivo_first_flush: %s\n", why);
        std::exit(2);
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    // The process that says it owns `window`, 0 when it says nothing.
    uint32_t PidOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        uint32_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            std::memcpy(&pid, xcb_get_property_value(reply), sizeof pid);
        free(reply);
        return pid;
    }

    // Whether the window was made by `child`, asked once a window.
    bool OwnedBy(xcb_window_t window, pid_t child) {
        const auto known = owned_.find(window);
        if (known != owned_.end()) return known->second;
        return owned_[window] = PidOf(window) == static_cast<uint32_t>(child);
    }

    // Whether the rows of a window's picture hold more than one colour.
    static bool Drawn(xcb_get_image_reply_t* image) {
        const uint8_t* bytes = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        const int pixel = std::max(1, image->depth > 16 ? 4 : image->depth > 8 ? 2 : 1);
        bool drawn = false;
        for (int at = pixel; at + pixel <= length && !drawn; at += pixel)
            drawn = std::memcmp(bytes, bytes + at, static_cast<std::size_t>(pixel)) != 0;
        return drawn;
    }

    // The rows of each reported window are asked for without waiting, so that every report is timed
    // as it comes in. A report is the server's word that a drawing was done before the request it
    // had last read (the report's sequence number): the picture of the rows shows every drawing
    // reported before its own request. The first drawn picture is timed at the last report before
    // its request, one of those since the last picture of one colour.
    std::optional<Run> Watch(pid_t child, double start) {
        Run run;
        const double giveUp = start + 10;
        struct Report {
            uint32_t sequence;
            double at;
        };
        struct Look {
            xcb_get_image_cookie_t rows;
        };
        std::vector<Report> reports;
        std::vector<Look> looks;
        std::map<xcb_window_t, std::pair<uint16_t, uint16_t>> sizes;
        owned_.clear();
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                const double at = Now();
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    if (created->parent == root_) {
                        CreateRequest request{0, 0, 0, xcb_generate_id(c_), created->window, kReportNonEmpty, {}};
                        Send(c_, kCreate, request, false);
                        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                        xcb_change_window_attributes(c_, created->window, XCB_CW_EVENT_MASK, &mask);
                        xcb_flush(c_);
                        sizes[created->window] = {created->width, created->height};
                    }
                } else if (type == XCB_CONFIGURE_NOTIFY) {
                    const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                    if (sizes.count(configured->window))
                        sizes[configured->window] = {configured->width, configured->height};
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (run.mapped == 0 && mapped->event == mapped->window && OwnedBy(mapped->window, child))
                        run.mapped = at - start;
                } else if (type == damageEvent_) {
                    const auto* damaged = reinterpret_cast<DamageNotifyEvent*>(event);
                    if (sizes.count(damaged->drawable) && OwnedBy(damaged->drawable, child)) {
                        reports.push_back({event->full_sequence, at});
                        const auto [width, height] = sizes[damaged->drawable];
                        looks.push_back({xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, damaged->drawable, 0, 0, width,
                                                       std::min<uint16_t>(height, 24), ~0u)});
                        // Reported again at the next drawing.
                        SubtractRequest request{0, 0, 0, damaged->damage, XCB_NONE, XCB_NONE};
                        Send(c_, kSubtract, request, false);
                        xcb_flush(c_);
                    }
                }
                free(event);
            }
            while (!looks.empty()) {
                void* reply = nullptr;
                xcb_generic_error_t* error = nullptr;
                const unsigned sequence = looks.front().rows.sequence;
                if (xcb_poll_for_reply(c_, sequence, &reply, &error) == 0) break;
                free(error);
                looks.erase(looks.begin());
                const bool drawn = reply != nullptr && Drawn(static_cast<xcb_get_image_reply_t*>(reply));
                free(reply);
                if (drawn) {
                    double at = 0;
                    for (const Report& report : reports)
                        if (report.sequence < sequence && report.at > at) at = report.at;
                    run.flush = at - start;
                    return run;
                }
                // Nothing drawn before this request: those reports were not the program's drawing.
                std::erase_if(reports, [sequence](const Report& report) { return report.sequence < sequence; });
            }
            if (xcb_connection_has_error(c_)) Fail("the X connection broke");
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "kivo_first_flush: the program ended before drawing its window\n");
                return std::nullopt;
            }
            const double left = giveUp - Now();
            if (left <= 0) {
                std::fprintf(stderr, "kivo_first_flush: nothing drawn within 10 s\n");
                return std::nullopt;
            }
            pollfd connection{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&connection, 1, std::min(100, static_cast<int>(left * 1000) + 1));
        }
    }

    // Until the window manager has done with the ended program's windows: no event for 50 ms.
    void Settle() {
        const double giveUp = Now() + 1;
        pollfd connection{xcb_get_file_descriptor(c_), POLLIN, 0};
        for (;;) {
            bool any = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                free(event);
                any = true;
            }
            if (Now() > giveUp) return;
            if (!any && poll(&connection, 1, 50) == 0) return;
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, bool> owned_;
};

void Usage() {
    std::fputs("usage: kivo_first_flush [--rounds N] [--target R] PROGRAM [ARG...] --beside FLOOR [ARG...]\n", stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 40;
    double target = 0;
    int at = 1;
    for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0 && std::strcmp(argv[at], "--beside") != 0; at += 2) {
        if (std::strcmp(argv[at], "--rounds") == 0)
            rounds = std::atoi(argv[at + 1]);
        else if (std::strcmp(argv[at], "--target") == 0)
            target = std::atof(argv[at + 1]);
        else
            Usage();
    }
    std::vector<std::string> program, floor;
    for (; at < argc && std::strcmp(argv[at], "--beside") != 0; ++at) program.emplace_back(argv[at]);
    for (++at; at < argc; ++at) floor.emplace_back(argv[at]);
    if (program.empty() || floor.empty() || rounds < 1) Usage();

    Probe probe;
    std::vector<Run> programRuns, floorRuns;
    for (int round = 0; round < rounds; ++round) {
        std::optional<Run> first, second;
        if (round % 2 == 0) {
            first = probe.Measure(program);
            second = probe.Measure(floor);
        } else {
            second = probe.Measure(floor);
            first = probe.Measure(program);
        }
        if (!first || !second) return 1;
        programRuns.push_back(*first);
        floorRuns.push_back(*second);
    }
    const auto medianOf = [](const std::vector<Run>& runs, double Run::*field) {
        std::vector<double> values;
        for (const Run& run : runs) values.push_back(run.*field);
        return Median(values);
    };
    const auto ratioOf = [&](double Run::*field) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < programRuns.size(); ++i)
            ratios.push_back(programRuns[i].*field / floorRuns[i].*field);
        return Median(ratios);
    };
    const double ratio = ratioOf(&Run::flush);
    std::printf("first flush    %9.1f ms beside %7.1f ms   ratio %5.2f", medianOf(programRuns, &Run::flush) * 1e3,
                medianOf(floorRuns, &Run::flush) * 1e3, ratio);
    if (target > 0) std::printf("   target <= %.2f   %s", target, ratio <= target ? "ok" : "OVER");
    std::printf("   (%d pairs)\n", rounds);
    std::printf("  window mapped %8.1f ms beside %7.1f ms   ratio %5.2f\n", medianOf(programRuns, &Run::mapped) * 1e3,
                medianOf(floorRuns, &Run::mapped) * 1e3, ratioOf(&Run::mapped));
    const double memory = ratioOf(&Run::peakMiB);
    std::printf("  peak memory  %9.1f MiB beside %6.1f MiB   ratio %5.2f", medianOf(programRuns, &Run::peakMiB),
                medianOf(floorRuns, &Run::peakMiB), memory);
    if (target > 0) std::printf("   target <= %.2f   %s", target, memory <= target ? "ok" : "OVER");
    std::printf("\n");
    return 0;
}
