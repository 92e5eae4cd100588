// The real program, started as a user starts it, under conditions set from outside; a preloaded
// library (save_at_start.cpp) chooses Save to Disk and reports the boxes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <QCryptographicHash>
#include <QImage>

#include "TempFolder.h"
#include "frmAbout.h"

using namespace kivo::testing_support;

namespace {

struct ProgramRun {
    int status = 0;
    std::string output;
};

// Starts a copy of the program in the folder, with the file-size limit and SIGXFSZ at its default,
// and a library preloaded into it that drives it.
ProgramRun StartProgram(const std::filesystem::path& program, rlim_t fileSizeLimit,
                        const char* preload = KIVO_SAVE_AT_START) {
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
        execl(program.c_str(), program.c_str(), nullptr);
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

TEST(Program, AFileSizeLimitFailsTheSaveAndTheEditorGoesOn) {
    TempFolder folder;
    const auto program = folder.Path() / "kivo";
    std::filesystem::copy_file(KIVO_PROGRAM, program);
    std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "Pic");
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, "EARLIER");

    const ProgramRun run = StartProgram(program, 100);  // the level is 534 bytes
    ASSERT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.output,
              "Save Error\nThe level could not be saved to \"" + target.string() + "\": File too large\nsaved\n");
    EXPECT_EQ(ReadBytes(target), "EARLIER");
    for (const std::string& name : folder.Entries())
        EXPECT_TRUE(name == "Created Levels" || !name.starts_with("Created Levels")) << name;
}

// What the program gives every window as its icon: the About box's picture at both sizes.
TEST(Program, TheEditorWindowTakesTheProgramsIcon) {
    TempFolder folder;
    const auto program = folder.Path() / "kivo";
    std::filesystem::copy_file(KIVO_PROGRAM, program);
    std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "Pic");
    const ProgramRun run = StartProgram(program, RLIM_INFINITY, KIVO_REPORT_ICON);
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
