#pragma once
// The real program started as a user starts it, in a folder of its own with its pictures and a
// state folder of the test's, driven by the preloaded drive_editor library (POSIX).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/TilePalette.h"

namespace kivo::testing_support {

// The driver's step that presses palette slot S: the driver counts the slots as a screen reader
// finds them, which is the screen's reading order.
inline std::string SlotStep(int slot) { return "slot:" + std::to_string(TilePalette::ReadingIndex(slot)); }

// What the driver does and answers, the program's arguments, and variables beside the state
// folder and the driver's.
struct Session {
    Session(std::string steps, std::string answers = {}, std::vector<std::string> arguments = {},
            std::map<std::string, std::string> environment = {})
        : steps(std::move(steps)),
          answers(std::move(answers)),
          arguments(std::move(arguments)),
          environment(std::move(environment)) {}
    std::string steps, answers;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::function<void()> prepare;       // in the child, before the program: limits
    std::function<void(pid_t)> started;  // in the test, as soon as the program has its process id
};

struct Ended : Ran {
    bool Well() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    bool Asked(const std::string& title) const { return Boxes(title) > 0; }
    std::size_t Boxes(const std::string& title) const {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = output.find("box: " + title + " | ", at)) != std::string::npos; ++at) ++count;
        return count;
    }
};

class DrivenProgram : public testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path program = folder.Path() / "bin" / "kivo";
    std::filesystem::path state = folder.Path() / "state";

    void SetUp() override {
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file(KIVO_PROGRAM, program);
        std::filesystem::copy(KIVO_PIC_DIR, program.parent_path() / "Pic");
    }

    // Starts the program; `until` a line of its output, it is then left running KillAfter more
    // seconds and ended with SIGKILL, or else runs to its end.
    Ended Start(const Session& run, const std::string& until = {}, double killAfter = 2.5) {
        const Child child =
            StartChild(program, run.arguments, KIVO_DRIVE_EDITOR, folder.Path() / "runtime", state, [&run] {
                setenv("KIVO_DRIVE_STEPS", run.steps.c_str(), 1);
                setenv("KIVO_DRIVE_ANSWERS", run.answers.c_str(), 1);
                for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
                if (run.prepare) run.prepare();
            });
        Ended ended;
        if (child.pid < 0) return ended;
        if (run.started) run.started(child.pid);
        if (!until.empty()) {
            char chunk[512];
            for (ssize_t got; ended.output.find(until + "\n") == std::string::npos &&
                              (got = read(child.out, chunk, sizeof chunk)) > 0;)
                ended.output.append(chunk, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
            kill(child.pid, SIGKILL);
        }
        Ran rest = RunToEnd(child);
        ended.output += rest.output;
        ended.errors = std::move(rest.errors);
        ended.status = rest.status;
        return ended;
    }
};

}  // namespace kivo::testing_support
