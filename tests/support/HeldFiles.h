#pragma once
// What a refused save or open could leave behind in this process: descriptors still open, and a
// lock still held on the file.

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kivo::testing_support {

// The descriptors this process has open. Windows has no such list to read: there OnlyOneHolder
// below sees a handle left open on the file itself.
inline long OpenDescriptors() {
#ifdef _WIN32
    return 0;
#else
    std::error_code error;
    long count = 0;
    for (std::filesystem::directory_iterator at("/proc/self/fd", error), end; !error && at != end; at.increment(error))
        ++count;
    return count;
#endif
}

// Whether the test can take the file for itself alone: an exclusive lock on POSIX (flock, and an
// fcntl lock of its own open file), an open without sharing on Windows, which any handle still
// open refuses. Only a regular file is asked; anything else holds nothing here.
inline bool OnlyOneHolder(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return true;
#ifdef _WIN32
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return true;
#else
    const int file = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return true;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool alone = flock(file, LOCK_EX | LOCK_NB) == 0 && fcntl(file, F_OFD_SETLK, &whole) == 0;
    close(file);
    return alone;
#endif
}

}  // namespace kivo::testing_support
