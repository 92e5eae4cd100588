#pragma once
// The real program started from a test on POSIX: in its own folder, its output and errors on
// pipes, offscreen, with a preloaded library of the test's and the runtime and state folders the
// test chooses, so no run touches the user's own.

#include <sys/stat.h>
#include <sys/types.h>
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

// Everything still to come from the pipe; then it is closed.
inline std::string ReadAll(int from) {
    std::string all;
    char chunk[512];
    for (ssize_t got; (got = read(from, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<std::size_t>(got));
    close(from);
    return all;
}

}  // namespace kivo::testing_support
