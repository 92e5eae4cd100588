// The real program's command line, started as a user starts it: the options that answer without a
// window or a display, the picture of a level made without either, and Save to PSP finding a
// memory stick mounted for the test (in a mount namespace of its own, where the system allows it).
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstring>
#include <map>

#include "model/TileCode.h"
#include "platform/CommandLine.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/SampleLevels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The program copied with its pictures into a folder of its own.
class CommandLineProgram : public testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path program = folder.Path() / "bin" / "kivo";

    void SetUp() override {
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file(KIVO_PROGRAM, program);
        std::filesystem::copy(KIVO_PIC_DIR, program.parent_path() / "Pic");
    }

    // Started in its own folder; a variable given no value is unset. `prepare` runs in the child.
    Ran Start(const std::vector<std::string>& arguments, const std::map<std::string, std::optional<std::string>>& env,
              const std::string& preload = KIVO_SAVE_AT_START, const std::function<void()>& prepare = {}) {
        const Child child =
            StartChild(program, arguments, preload, folder.Path() / "runtime", folder.Path() / "state", [&] {
                for (const auto& [name, value] : env)
                    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
                if (prepare) prepare();
            });
        return RunToEnd(child);
    }
};

// The lines of the program's own on standard error, without Qt's.
std::string OwnLines(const std::string& errors) {
    std::string own;
    for (std::size_t at = 0, end; at < errors.size(); at = end + 1) {
        end = std::min(errors.find('\n', at), errors.size());
        if (errors.compare(at, 6, "KIVO: ") == 0) own += errors.substr(at, end - at) + "\n";
    }
    return own;
}

// No display of any kind: a window could not even be tried.
const std::map<std::string, std::optional<std::string>> kNoDisplay{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
const std::map<std::string, std::optional<std::string>> kOffscreen{{"QT_QPA_PLATFORM", "offscreen"}};
// Nor a runtime folder, which Qt looks up as it starts.
const std::map<std::string, std::optional<std::string>> kNoRuntimeFolder{{"DISPLAY", std::nullopt},
                                                                         {"WAYLAND_DISPLAY", std::nullopt},
                                                                         {"QT_QPA_PLATFORM", std::nullopt},
                                                                         {"XDG_RUNTIME_DIR", std::nullopt}};

std::string VersionLine() {
    const QtToolkit program;
    const AppVersion version = program.Version();
    return program.AppTitle() + " " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision) + "\n";
}

// Each row: the arguments, what goes to standard output and to standard error, the status, and
// whether the editor's window opens (the preloaded library then reports it, saves and ends the
// program). The rows without a window run without any display, once more without a runtime folder
// either, and offscreen: standard error has KIVO's lines only.
TEST_F(CommandLineProgram, TheOptionsTable) {
    const std::string usage = Usage();
    const std::string home = program.parent_path().string();
    WriteBytes(program.parent_path() / "-lvl.x", TextOf(LevelGrid{}));
    WriteBytes(program.parent_path() / "good.x", TextOf(LevelGrid{}));
    const struct Row {
        std::vector<std::string> arguments;
        std::string output, errors;
        int status;
        bool window;
    } rows[] = {
        {{"--help"}, usage, "", 0, false},
        {{"-h"}, usage, "", 0, false},
        {{"--version"}, VersionLine(), "", 0, false},
        {{"--help", "--bogus"}, usage, "", 0, false},
        {{"--bogus"}, "", "KIVO: unknown option \"--bogus\"\n" + usage, 2, false},
        {{"lvl.x", "-x"}, "", "KIVO: unknown option \"-x\"\n" + usage, 2, false},
        {{"a.x", "b.x"}, "", "KIVO: one file at most is opened; 2 files were given\n" + usage, 2, false},
        {{"--scale", "2"}, "", "KIVO: the option \"--scale\" goes with \"--picture\"\n" + usage, 2, false},
        {{"--picture", "good.x", "good.png"}, "", "", 0, false},
        {{"--picture", "gone.x", "gone.png"},
         "",
         "KIVO: The level could not be opened from \"" + home + "/gone.x\": No such file or directory\n",
         1,
         false},
        {{}, "window: KIVO alpha\nsaved\n", "", 0, true},
        {{"--", "-lvl.x"}, "window: -lvl.x - KIVO alpha\nsaved\n", "", 0, true},
        {{"--", "--help"},
         "Open Error\nThe level could not be opened from \"" + home +
             "/--help\": No such file or directory\nwindow: KIVO alpha\nsaved\n",
         "",
         0,
         true},
    };
    for (const Row& row : rows) {
        std::string shown = "kivo";
        for (const std::string& argument : row.arguments) shown += " " + argument;
        SCOPED_TRACE(shown);
        const std::pair<const char*, const std::map<std::string, std::optional<std::string>>*> places[] = {
            {"offscreen", &kOffscreen},
            {"no display", &kNoDisplay},
            {"no display, no runtime folder", &kNoRuntimeFolder}};
        for (const auto& [place, environment] : places) {
            if (row.window && environment != &kOffscreen) continue;
            SCOPED_TRACE(place);
            const Ran run = Start(row.arguments, *environment, row.window ? KIVO_SAVE_AT_START : "");
            EXPECT_EQ(run.Status(), row.status) << run.errors;
            EXPECT_EQ(run.output, row.output);
            // A window's run has Qt's own lines about the offscreen platform too.
            EXPECT_EQ(row.window ? OwnLines(run.errors) : run.errors, row.errors);
        }
    }
}

QImage Loaded(const std::filesystem::path& path) {
    QImage image;
    image.load(QString::fromStdString(path.string()));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Without any display, the picture is 24 pixels a cell, each showing its tile's picture from the
// program's own Pic folder (one replaced by a plain colour, so that it is told from the built-in one).
TEST_F(CommandLineProgram, APictureWithoutADisplayShowsTheProgramsOwnPictures) {
    const auto pictures = program.parent_path() / "Pic";
    QImage plain(kPictureSize, kPictureSize, QImage::Format_RGB888);
    plain.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(plain.save(QString::fromStdString((pictures / "rock.BMP").string()), "BMP"));
    const auto level = folder.Path() / "maze.x";
    WriteBytes(level, TextOf(EveryTileLevel()));
    const auto out = folder.Path() / "maze.png";
    const Ran run = Start({"--picture", level.string(), out.string()}, kNoDisplay, "");
    ASSERT_EQ(run.Status(), 0) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    const QImage picture = Loaded(out);
    ASSERT_EQ(picture.size(), QSize(432, 288));
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) {
            SCOPED_TRACE(testing::Message() << row << "," << column);
            const std::string name(PictureName(EveryTileLevel().At(row, column)).value());
            const QImage tile = Loaded(pictures / (name + ".BMP"));
            ASSERT_EQ(tile.size(), QSize(kPictureSize, kPictureSize));
            // In the middle of the cell's button, inside its two-pixel edge.
            EXPECT_EQ(picture.copy(column * 24 + 2, (row - 1) * 24 + 2, kPictureSize, kPictureSize), tile);
        }

    // Enlarged, each pixel becomes a square of its colour.
    const auto large = folder.Path() / "large.png";
    ASSERT_EQ(Start({"--picture", level.string(), large.string(), "--scale", "3"}, kNoDisplay, "").Status(), 0);
    const QImage enlarged = Loaded(large);
    ASSERT_EQ(enlarged.size(), QSize(1296, 864));
    for (int y = 0; y < enlarged.height(); ++y)
        for (int x = 0; x < enlarged.width(); ++x)
            ASSERT_EQ(enlarged.pixel(x, y), picture.pixel(x / 3, y / 3)) << x << "," << y;
}

// At a size, as a thumbnailer asks it with file:// addresses: the longer side that many pixels,
// the board's shape kept, each pixel near the mean of the part of the full picture it covers.
TEST_F(CommandLineProgram, AThumbnailIsTheWholePictureSmoothlyMadeSmaller) {
    const auto level = folder.Path() / "my level";
    WriteBytes(level, TextOf(EveryTileLevel()));
    const auto full = folder.Path() / "full.png";
    ASSERT_EQ(Start({"--picture", level.string(), full.string()}, kNoDisplay, "").Status(), 0);
    const QImage picture = Loaded(full);
    ASSERT_EQ(picture.size(), QSize(432, 288));
    const auto out = folder.Path() / "thumb.png";
    const Ran run =
        Start({"--picture", "-s", "128", "file://" + folder.Path().string() + "/my%20level", "file://" + out.string()},
              kNoDisplay, "");
    ASSERT_EQ(run.Status(), 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const QImage thumbnail = Loaded(out);
    ASSERT_EQ(thumbnail.size(), QSize(128, 85));
    const double across = 432.0 / 128, down = 288.0 / 85;
    double difference = 0;
    for (int y = 0; y < thumbnail.height(); ++y)
        for (int x = 0; x < thumbnail.width(); ++x) {
            double sum[3] = {}, count = 0;
            for (int fy = static_cast<int>(y * down); fy < static_cast<int>((y + 1) * down); ++fy)
                for (int fx = static_cast<int>(x * across); fx < static_cast<int>((x + 1) * across); ++fx) {
                    const QRgb pixel = picture.pixel(fx, fy);
                    sum[0] += qRed(pixel), sum[1] += qGreen(pixel), sum[2] += qBlue(pixel), ++count;
                }
            const QRgb pixel = thumbnail.pixel(x, y);
            difference += (std::abs(qRed(pixel) - sum[0] / count) + std::abs(qGreen(pixel) - sum[1] / count) +
                           std::abs(qBlue(pixel) - sum[2] / count)) /
                          3;
        }
    // On average within 8 of a colour's 255 (a picture upside down is 12 away).
    EXPECT_LT(difference / (128 * 85), 8);
}

// A level that Open would refuse is refused in one line with Open's reason; no picture is made.
TEST_F(CommandLineProgram, APictureOfABadLevelEndsWithOneAndOpensReason) {
    const auto bad = program.parent_path() / "bad.x";
    WriteBytes(bad, "level={\r\n  {0,0,0}\r\n}\r\n");
    const auto out = folder.Path() / "out.png";
    const struct {
        std::string level;
        std::string line;
    } cases[] = {
        {bad.string(), "KIVO: The level could not be opened from \"" + bad.string() +
                           "\", line 2, column 9: Row 1 has 3 codes; a row holds 18.\n"},
        {"bad.x", "KIVO: The level could not be opened from \"" + bad.string() +
                      "\", line 2, column 9: Row 1 has 3 codes; a row holds 18.\n"},  // from the current folder
        {(folder.Path() / "gone.x").string(), "KIVO: The level could not be opened from \"" +
                                                  (folder.Path() / "gone.x").string() +
                                                  "\": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const Ran run = Start({"--picture", c.level, out.string()}, kNoDisplay, "");
        EXPECT_EQ(run.Status(), 1);
        EXPECT_EQ(run.errors, c.line);
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const auto level = folder.Path() / "good.x";
    WriteBytes(level, TextOf(LevelGrid{}));
    const auto nowhere = folder.Path() / "gone" / "out.png";
    const Ran run = Start({"--picture", level.string(), nowhere.string()}, kNoDisplay, "");
    EXPECT_EQ(run.Status(), 1);
    EXPECT_EQ(run.errors,
              "KIVO: The picture could not be saved to \"" + nowhere.string() + "\": No such file or directory\n");
}

// ---- The memory stick -----------------------------------------------------------------------

// Makes `source` show at `target` in a mount namespace of this process's own; the errno when the
// system does not allow it.
int BindPrivately(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (unshare(CLONE_NEWNS) != 0) return errno;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return errno;
    return 0;
}

// The errno a child met binding the folders, tried in a process of its own so that this one's
// mounts stay as they are.
int TryBind(const std::filesystem::path& source, const std::filesystem::path& target) {
    const pid_t child = fork();
    if (child == 0) _exit(BindPrivately(source, target));
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : EINTR;
}

// A folder holding PSP/GAME mounted on a folder of the test's: Save to PSP offers that folder, and
// the level goes below it into the folders the stick has, in their letter case. Without the
// mount the box shows the hint as before.
TEST_F(CommandLineProgram, SaveToPspOffersTheMountedStick) {
    const auto files = folder.Path() / "card";
    const auto levels = files / "psp" / "GAME" / "LuaPlayer" / "Applications" / "pellmar" / "levels" / "lvl5";
    std::filesystem::create_directories(levels);
    const auto stick = folder.Path() / "STICK";
    std::filesystem::create_directories(stick);
    if (const int error = TryBind(files, stick); error != 0)
        GTEST_SKIP() << "a folder cannot be mounted for the test here (a mount namespace needs root): "
                     << std::strerror(error);

    const std::map<std::string, std::optional<std::string>> drive{{"QT_QPA_PLATFORM", "offscreen"},
                                                                  {"KIVO_DRIVE_STEPS", "psp exit"}};
    const Ran run = Start({}, drive, KIVO_DRIVE_EDITOR, [&] {
        if (BindPrivately(files, stick) != 0) _exit(125);
    });
    ASSERT_EQ(run.Status(), 0) << run.errors;
    EXPECT_EQ(run.output,
              "window: KIVO alpha\ninput: PSP Drive Letter Needed! | " + stick.string() +
                  "\nbox: Note! | Note: Before saveing this file, you MUST create a new folder named: lvl5 , in the "
                  "folder: levels , otherwise you get an error.\ndone\n");
    EXPECT_EQ(ReadBytes(levels / "lvl.x"), TextOf(LevelGrid{}));
    EXPECT_TRUE(std::filesystem::is_empty(stick)) << "the mount was the program's own";

    const Ran unmounted = Start({}, drive, KIVO_DRIVE_EDITOR);
    ASSERT_EQ(unmounted.Status(), 0) << unmounted.errors;
    EXPECT_EQ(unmounted.output,
              "window: KIVO alpha\ninput: PSP Drive Letter Needed! | Just enter the letter of the drive. Not x:\\ , "
              "where x is the drive letter.\nbox: Save Error | Error! You did not specify the drive letter of the "
              "psp.\ndone\n");
}

}  // namespace
