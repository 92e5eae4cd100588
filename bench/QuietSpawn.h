#pragma once
// Starting a benchmarked program with its output thrown away, so that writing it costs neither side.
#include <fcntl.h>
#include <spawn.h>

#include <string>
#include <vector>

namespace kivo {

// Starts `arguments` (the program first: a path, or a name looked for in PATH) with
// `environment`, its standard output and error going to /dev/null. The child's process id, or -1
// when it could not be started.
inline pid_t SpawnQuietly(const std::vector<std::string>& arguments, char* const* environment) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv.front(), &quiet, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 ? child : -1;
}

}  // namespace kivo
