// The real program, started as a user starts it, under conditions set from outside: preloaded
// libraries report the boxes and the title, then choose Save to Disk (save_at_start.cpp), and make
// a system call of the save fail (fail_call.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include <QCryptographicHash>
#include <QImage>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"
#include "ui/frmAbout.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

struct Conditions {
    std::map<std::string, std::optional<std::string>> environment;  // nothing: the variable unset
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::string preload = KIVO_SAVE_AT_START;
    std::vector<std::string> arguments;
};

// Starts the program in its folder, with SIGXFSZ at its default, offscreen unless the conditions
// say otherwise.
Ran StartProgram(const std::filesystem::path& program, const Conditions& conditions = {}) {
    const std::filesystem::path above = program.parent_path().parent_path();
    const Child child = StartChild(program, conditions.arguments, conditions.preload, above / "runtime",
                                   above / "state", [&conditions] {
                                       rlimit limit{};
                                       getrlimit(RLIMIT_FSIZE, &limit);
                                       limit.rlim_cur = conditions.fileSizeLimit;
                                       setrlimit(RLIMIT_FSIZE, &limit);
                                       std::signal(SIGXFSZ, SIG_DFL);  // an ignored signal would stay ignored past exec
                                       for (const auto& [name, value] : conditions.environment)
                                           value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
                                   });
    return RunToEnd(child);
}

bool EndedWell(const Ran& run) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0; }

// A folder name the file system allows but that is not UTF-8, and how a box shows it.
const std::string kOddName = "kivo \xff";
const std::string kOddNameShown = "kivo \xef\xbf\xbd";  // U+FFFD for the byte

// The program copied with its pictures into folder/name; "." for the folder itself.
std::filesystem::path CopyProgram(const TempFolder& folder, const std::string& name = kOddName) {
    const auto home = folder.Path() / name;
    std::filesystem::create_directory(home);
    std::filesystem::copy_file(KIVO_PROGRAM, home / "kivo");
    std::filesystem::copy(KIVO_PIC_DIR, home / "Pic");
    return home / "kivo";
}

// The lines of the program's own on standard error, without Qt's.
std::string ProgramsOwnLines(const std::string& errors) {
    std::string own;
    for (std::size_t at = 0, end; at < errors.size(); at = end + 1) {
        end = std::min(errors.find('\n', at), errors.size());
        if (errors.compare(at, 6, "KIVO: ") == 0) own += errors.substr(at, end - at) + "\n";
    }
    return own;
}

std::string Lines(const std::string& path) {
    std::string text = ReadBytes(path);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

TEST(Program, InAFolderWhoseNameIsNotUtf8ItReadsItsPicturesThereAndSavesBesideItself) {
    TempFolder folder;
    const auto program = CopyProgram(folder);
    const auto home = program.parent_path();
    std::filesystem::remove(home / "Pic" / "rock.BMP");  // the one picture reported missing
    const std::string log = (folder.Path() / "calls").string();
    const Ran run = StartProgram(
        program, {{{"KIVO_CALL_LOG", log}}, RLIM_INFINITY, std::string(KIVO_SAVE_AT_START) + ":" + KIVO_FAIL_CALL, {}});
    EXPECT_TRUE(EndedWell(run)) << run.status << run.errors;
    EXPECT_EQ(run.output, "window: KIVO alpha\nsaved\n");
    EXPECT_EQ(ProgramsOwnLines(run.errors), "KIVO: cannot read the picture " + (home / "Pic" / "rock.BMP").string() +
                                                " (No such file or directory); showing the built-in rock picture\n");
    EXPECT_EQ(ReadBytes(home / "Created Levels"), TextOf(LevelGrid{}));
    EXPECT_FALSE(std::filesystem::exists(home / "Created Levels.kivo-save"));
    // Flushed before the rename, and the folder after it; the lock held until then.
    EXPECT_EQ(Lines(log), "flock write fsync rename fsync-folder close ");
}

// A save whose system call fails, in a folder whose name is not UTF-8: the box names the path as
// well as it can be decoded and gives that call's reason; the earlier file stays byte for byte and
// no temporary file is left. A save over an earlier file and a first save fail alike.
struct SaveFault {
    const char* name;
    const char* call;  // of fail_call.cpp; none for the file-size limit
    int error;
    std::string reason;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

void PrintTo(const SaveFault& c, std::ostream* out) { *out << c.name; }

class SaveFaults : public testing::TestWithParam<SaveFault> {};

TEST_P(SaveFaults, GiveTheCallsReasonAndLeaveTheEarlierFile) {
    const SaveFault& fault = GetParam();
    for (const bool earlierFile : {true, false}) {
        SCOPED_TRACE(earlierFile ? "over an earlier file" : "the first save");
        TempFolder folder;
        const auto program = CopyProgram(folder);
        const auto target = program.parent_path() / "Created Levels";
        if (earlierFile) WriteBytes(target, "EARLIER");
        const Ran run =
            StartProgram(program, {{{"KIVO_FAIL_CALL", fault.call}, {"KIVO_FAIL_ERRNO", std::to_string(fault.error)}},
                                   fault.fileSizeLimit,
                                   std::string(KIVO_SAVE_AT_START) + ":" + KIVO_FAIL_CALL,
                                   {}});
        ASSERT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status);
        EXPECT_TRUE(EndedWell(run)) << run.status << run.errors;
        const std::string shownFolder = (folder.Path() / kOddNameShown).string();
        const std::string shownPath =
            std::string(fault.call) == "readlink" ? "Created Levels" : shownFolder + "/Created Levels";
        EXPECT_EQ(run.output, "window: KIVO alpha\nSave Error\nThe level could not be saved to \"" + shownPath +
                                  "\": " + fault.reason + "\nsaved\n");
        if (earlierFile) {
            EXPECT_EQ(ReadBytes(target), "EARLIER");
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
        for (const std::string& name : folder.Entries())
            EXPECT_TRUE(name.find("Created Levels") == std::string::npos || name.ends_with("/Created Levels")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SaveFaults,
    testing::Values(SaveFault{"FileSizeLimit", "", 0, "File too large", 100},  // the level is 534 bytes
                    SaveFault{"Write", "write", ENOSPC, std::strerror(ENOSPC)},
                    SaveFault{"Fsync", "fsync", EIO, std::strerror(EIO)},
                    SaveFault{"Rename", "rename", EBUSY, std::strerror(EBUSY)},
                    SaveFault{"FsyncOfTheFolder", "fsync-folder", EROFS, std::strerror(EROFS)},
                    SaveFault{"Close", "close", EDQUOT, std::strerror(EDQUOT)},
                    SaveFault{"Lock", "flock", ENOLCK, std::strerror(ENOLCK)},
                    SaveFault{"ProgramFolderUnknown", "readlink", EACCES,
                              std::string("the program's folder cannot be found: ") + std::strerror(EACCES)}),
    [](const auto& info) { return std::string(info.param.name); });

// A virtual X display of the test's own, on the first number free, ended with the test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int numbers[2];
        if (pipe(numbers) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(numbers[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(numbers[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numbers[1]);
        // Written once the server listens, as a line.
        std::string number;
        char c = 0;
        while (read(numbers[0], &c, 1) == 1 && c != '\n') number += c;
        close(numbers[0]);
        if (c == '\n' && !number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& Name() const { return name_; }  // empty when Xvfb could not start

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Qt tries the platforms QT_QPA_PLATFORM names in turn, the options after ":" aside, and starts on
// the first whose display is there; the program starts where Qt would, and otherwise says which
// display is missing in one line and ends with 1 instead of Qt's abort. Unset, Qt tries Wayland
// first when WAYLAND_DISPLAY is set (even empty), then X. No row has a Wayland compositor: the
// rows with one are in the display check's own table (display_test.cpp).
TEST(Program, StartsWhereQtWouldStartOrSaysWhichDisplayIsMissing) {
    const VirtualDisplay x;
    if (x.Name().empty()) GTEST_SKIP() << "Xvfb is not installed";
    int free = 4000;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
    const std::string absent = ":" + std::to_string(free);
    const std::string noX =
        "KIVO needs a display: no X display can be reached (DISPLAY); try xvfb-run for a virtual one.";
    const std::string noWayland =
        "KIVO needs a display: no Wayland compositor can be reached (WAYLAND_DISPLAY), the only display that "
        "QT_QPA_PLATFORM names.";
    const std::string neither =
        "KIVO needs a display: neither an X display (DISPLAY) nor a Wayland compositor (WAYLAND_DISPLAY) can be "
        "reached; try xvfb-run for a virtual one.";
    const std::string started = "window: KIVO alpha";  // the first line of standard output
    const std::optional<std::string> unset;
    struct Row {
        std::optional<std::string> platform, display, wayland;
        int status;
        std::string line;  // the first of standard output when it started, else of standard error
    };
    const Row rows[] = {
        // No X display.
        {unset, unset, unset, 1, noX},
        {unset, absent, unset, 1, noX},
        {unset, absent, "wayland-kivo-absent", 1, neither},
        {unset, absent, "", 1, neither},
        {"xcb", absent, unset, 1, noX},
        {"xcb:nograb", unset, unset, 1, noX},
        {"xcb;wayland", unset, unset, 1, neither},
        {"xcb;wayland", absent, "wayland-kivo-absent", 1, neither},
        {"wayland", unset, "wayland-kivo-absent", 1, noWayland},
        {"wayland;xcb", absent, unset, 1, neither},
        {"offscreen", unset, unset, 0, started},
        {"nosuch;offscreen", unset, unset, 0, started},
        // X reachable, no Wayland compositor.
        {unset, x.Name(), unset, 0, started},
        {unset, x.Name(), "wayland-kivo-absent", 0, started},
        {"xcb", x.Name(), unset, 0, started},
        {"xcb:nograb", x.Name(), unset, 0, started},
        {"XCB", x.Name(), unset, 0, started},
        {"wayland;xcb", x.Name(), "wayland-kivo-absent", 0, started},
        {"Wayland:opt;;nosuch;xcb:nograb", x.Name(), unset, 0, started},
        {"xcb;wayland", x.Name(), unset, 0, started},
        {"wayland", x.Name(), "wayland-kivo-absent", 1, noWayland},
        {"wayland:option", x.Name(), unset, 1, noWayland},
    };
    TempFolder folder;
    const auto program = CopyProgram(folder, "kivo");
    const auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    // On X, libdbus looks for a session bus on Qt's behalf and leaves a block behind that the
    // sanitizer build reports.
    const std::string kNoSessionBus = "disabled:";
    for (const Row& row : rows) {
        SCOPED_TRACE("QT_QPA_PLATFORM " + row.platform.value_or("(unset)") + ", DISPLAY " +
                     row.display.value_or("(unset)") + ", WAYLAND_DISPLAY " + row.wayland.value_or("(unset)"));
        std::filesystem::remove(program.parent_path() / "Created Levels");
        const Ran run = StartProgram(program, {{{"QT_QPA_PLATFORM", row.platform},
                                                {"WAYLAND_DISPLAY", row.wayland},
                                                {"DISPLAY", row.display},
                                                {"XDG_SESSION_TYPE", unset},
                                                {"WAYLAND_SOCKET", unset},
                                                {"DBUS_SESSION_BUS_ADDRESS", kNoSessionBus}},
                                               RLIM_INFINITY,
                                               KIVO_SAVE_AT_START,
                                               {}});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == row.status) << run.status << run.errors;
        if (row.status == 0) {
            EXPECT_EQ(firstLine(run.output), row.line) << run.errors;
        } else {
            EXPECT_EQ(run.errors, row.line + "\n");
            EXPECT_EQ(run.output, "");
        }
    }
}

// What Qt says as it starts is still told, once, on a start that succeeds: the program keeps it
// back only until it knows whether a platform or display is missing.
TEST(Program, TellsWhatTheToolkitSaysAsItStarts) {
    TempFolder folder;
    const auto program = CopyProgram(folder, ".");
    const Ran run =
        StartProgram(program, {{{"QT_QPA_PLATFORM", "offscreen"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "Sideways"}},
                               RLIM_INFINITY,
                               KIVO_SAVE_AT_START,
                               {}});
    EXPECT_TRUE(EndedWell(run)) << run.status << run.errors;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "window: KIVO alpha") << run.errors;
    const std::string said = "Unknown scale factor rounding policy: Sideways.";
    const std::size_t at = run.errors.find(said);
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(said, at + 1), std::string::npos) << run.errors;
}

// "kivo FILE" opens FILE, whatever its name, given whole or from the current folder; Save to
// Disk then writes the same bytes.
TEST(Program, OpensTheLevelNamedOnTheCommandLine) {
    TempFolder folder;
    const auto program = CopyProgram(folder, ".");
    kivo::LevelGrid grid;
    grid.Set(2, 5, kivo::kPlayer);
    grid.Set(12, 3, kivo::kExit);
    grid.Set(8, 8, 61);
    std::filesystem::create_directory(folder.Path() / "levels");
    const struct {
        std::string name;       // in the folder "levels"
        bool whole;             // given as a whole path, or from the program's folder
        std::string titleName;  // as the title shows it
    } cases[] = {
        {"my l\xc3\xa9vel #2.x", true, "my l\xc3\xa9vel #2.x"},
        {"lvl \xff.x", false, "lvl \xef\xbf\xbd.x"},  // not UTF-8: opened by its bytes, shown with U+FFFD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titleName);
        const auto level = folder.Path() / "levels" / c.name;
        WriteBytes(level, kivo::testing_support::TextOf(grid));
        std::filesystem::remove(folder.Path() / "Created Levels");
        const std::string argument = c.whole ? level.string() : "levels/" + c.name;
        const Ran run = StartProgram(program, {{}, RLIM_INFINITY, KIVO_SAVE_AT_START, {argument}});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(run.output, "window: " + c.titleName + " - KIVO alpha\nsaved\n");
        EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), ReadBytes(level));
    }
}

// A file that is no level is refused with the box of the Open command, and the editor starts
// with the initial board.
TEST(Program, ABadFileOnTheCommandLineIsReportedAndTheBoardIsTheInitialOne) {
    TempFolder folder;
    const auto program = CopyProgram(folder, ".");
    const auto bad = folder.Path() / "bad.x";
    WriteBytes(bad, "level={\r\n  {0,0,0}\r\n}\r\n");
    const auto gone = folder.Path() / "gone.x";
    const struct {
        std::string argument;
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {bad.string(), bad, "\", line 2, column 9: Row 1 has 3 codes; a row holds 18."},
        {"bad.x", bad, "\", line 2, column 9: Row 1 has 3 codes; a row holds 18."},  // from the current folder
        {gone.string(), gone, "\": No such file or directory"},
        {folder.Str(), folder.Path(), "\": not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        std::filesystem::remove(folder.Path() / "Created Levels");
        const Ran run = StartProgram(program, {{}, RLIM_INFINITY, KIVO_SAVE_AT_START, {c.argument}});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(run.output, "Open Error\nThe level could not be opened from \"" + c.file.string() + c.reason +
                                  "\nwindow: KIVO alpha\nsaved\n");
        EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), kivo::testing_support::TextOf(kivo::LevelGrid{}));
    }
}

// What the program gives every window as its icon: the About box's picture at both sizes.
TEST(Program, TheEditorWindowTakesTheProgramsIcon) {
    TempFolder folder;
    const Ran run = StartProgram(CopyProgram(folder), {{}, RLIM_INFINITY, KIVO_REPORT_ICON, {}});
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    std::string expected;
    for (const int size : {16, 32}) {
        const QImage image = kivo::AboutIconAt(size).convertToFormat(QImage::Format_RGB32);
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        expected += std::to_string(size) + "x" + std::to_string(size) + " " +
                    QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex().toStdString() + "\n";
    }
    EXPECT_EQ(run.output, expected);
}

}  // namespace
