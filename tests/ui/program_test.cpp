// The real program, started as a user starts it, under conditions set from outside; a preloaded
// library (save_at_start.cpp) reports the boxes and the title, then chooses Save to Disk.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <QCryptographicHash>
#include <QImage>
#include <vector>

#include "TempFolder.h"
#include "TextOf.h"
#include "frmAbout.h"

using namespace kivo::testing_support;

namespace {

struct ProgramRun {
    int status = 0;
    std::string output;
};

// Starts the program with the arguments, the file-size limit and SIGXFSZ at its default, and a
// library preloaded into it that drives it.
ProgramRun StartProgram(const std::filesystem::path& program, rlim_t fileSizeLimit,
                        const std::vector<std::string>& arguments = {}, const char* preload = KIVO_SAVE_AT_START) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);  // an ignored signal would stay ignored past exec
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LD_PRELOAD", preload, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // the preloaded library comes first
        const std::string runtime = (program.parent_path() / "runtime").string();
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (chdir(program.parent_path().c_str()) != 0) _exit(126);  // relative arguments start there
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    ProgramRun run;
    char chunk[512];
    for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;)
        run.output.append(chunk, static_cast<std::size_t>(got));
    close(out[0]);
    waitpid(child, &run.status, 0);
    return run;
}

// A copy of the program with its pictures in a folder of its own.
std::filesystem::path CopyProgram(const TempFolder& folder) {
    const auto program = folder.Path() / "kivo";
    std::filesystem::copy_file(KIVO_PROGRAM, program);
    std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "Pic");
    return program;
}

TEST(Program, AFileSizeLimitFailsTheSaveAndTheEditorGoesOn) {
    TempFolder folder;
    const auto program = CopyProgram(folder);
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, "EARLIER");

    const ProgramRun run = StartProgram(program, 100);  // the level is 534 bytes
    ASSERT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.output, "window: KIVO alpha\nSave Error\nThe level could not be saved to \"" + target.string() +
                              "\": File too large\nsaved\n");
    EXPECT_EQ(ReadBytes(target), "EARLIER");
    for (const std::string& name : folder.Entries())
        EXPECT_TRUE(name == "Created Levels" || !name.starts_with("Created Levels")) << name;
}

// "kivo FILE" opens FILE, whatever its name; Save to Disk then writes the same bytes.
TEST(Program, OpensTheLevelNamedOnTheCommandLine) {
    TempFolder folder;
    const auto program = CopyProgram(folder);
    kivo::LevelGrid grid;
    grid.Set(2, 5, kivo::kPlayer);
    grid.Set(12, 3, kivo::kExit);
    grid.Set(8, 8, 61);
    const auto level = folder.Path() / "levels" / "my l\xc3\xa9vel #2.x";
    std::filesystem::create_directory(level.parent_path());
    WriteBytes(level, kivo::testing_support::TextOf(grid));

    const ProgramRun run = StartProgram(program, RLIM_INFINITY, {level.string()});
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.output, "window: my l\xc3\xa9vel #2.x - KIVO alpha\nsaved\n");
    EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), ReadBytes(level));
}

// A file that is no level is refused with the box of the Open command, and the editor starts
// with the initial board.
TEST(Program, ABadFileOnTheCommandLineIsReportedAndTheBoardIsTheInitialOne) {
    TempFolder folder;
    const auto program = CopyProgram(folder);
    const auto bad = folder.Path() / "bad.x";
    WriteBytes(bad, "level={\r\n  {0,0,0}\r\n");
    const auto gone = folder.Path() / "gone.x";
    const struct {
        std::string argument;
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {bad.string(), bad, "\", line 2, column 9: Row 1 has 3 codes; every row has 18."},
        {"bad.x", bad, "\", line 2, column 9: Row 1 has 3 codes; every row has 18."},  // from the current folder
        {gone.string(), gone, "\": No such file or directory"},
        {folder.Str(), folder.Path(), "\": not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        std::filesystem::remove(folder.Path() / "Created Levels");
        const ProgramRun run = StartProgram(program, RLIM_INFINITY, {c.argument});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(run.output, "Open Error\nThe level could not be opened from \"" + c.file.string() + c.reason +
                                  "\nwindow: KIVO alpha\nsaved\n");
        EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), kivo::testing_support::TextOf(kivo::LevelGrid{}));
    }
}

// What the program gives every window as its icon: the About box's picture at both sizes.
TEST(Program, TheEditorWindowTakesTheProgramsIcon) {
    TempFolder folder;
    const ProgramRun run = StartProgram(CopyProgram(folder), RLIM_INFINITY, {}, KIVO_REPORT_ICON);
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
