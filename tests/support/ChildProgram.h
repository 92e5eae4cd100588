#pragma once
// The real program started from a test on POSIX: in its own folder, its output and errors on
// pipes, offscreen, with a preloaded library of the test's and the runtime and state folders the
// test chooses, so no run touches the user's own.

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kivo::testing_support {

struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;  // the read ends of its output and errors
};

// `prepare` runs in the child just before the program, for what a test sets beyond the usual.
inline Child StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                        const std::string& preload, const std::filesystem::path& runtime,
                        const std::filesystem::path& state, const std::function<void()>& prepare = {}) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int file : {out[0], out[1], err[0], err[1]}) close(file);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // the preloaded libraries come first
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_STATE_HOME", state.c_str(), 1);  // recovery files, if any, are the test's
        if (prepare) prepare();
        if (chdir(program.parent_path().c_str()) != 0) _exit(126);  // relative arguments start there
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    return {child, out[0], err[0]};
}

// What a program that ran to its end gave: its output, its errors and its wait status (-1 when it
// never started, which no test takes for an end).
struct Ran {
    int status = -1;
    std::string output, errors;
    int Status() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Reads both pipes as the program writes them, so that neither fills while the other is read,
// then waits for the program to end.
inline Ran RunToEnd(const Child& child) {
    Ran run;
    if (child.pid < 0) return run;
    pollfd pipes[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    std::string* into[2] = {&run.output, &run.errors};
    for (int open = 2; open > 0;) {
        if (poll(pipes, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
            char chunk[512];
            const ssize_t got = read(pipes[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                into[i]->append(chunk, static_cast<std::size_t>(got));
            } else {
                close(pipes[i].fd);
                pipes[i].fd = -1;
                --open;
            }
        }
    }
    waitpid(child.pid, &run.status, 0);
    return run;
}

}  // namespace kivo::testing_support
