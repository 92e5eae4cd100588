#pragma once
// Reading a small file whole, such as a tile picture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Failure.h"
#include "app/FileReader.h"

namespace kivo {

// The whole file, or why not: the system's reason, or that it is not a regular file (a FIFO, a
// device) or is larger than maxBytes. Never waits on a FIFO. The path is UTF-8 on every system.
// Pinned by the RefusedOpen cases of open_level_test and open_level_posix_test.
Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);

// When the file was last changed: nanoseconds since 1970 on POSIX systems, seconds on Windows. The
// path is UTF-8 on Windows, the system's bytes elsewhere.
Result<std::int64_t> FileModifiedTime(const std::string& path);

// True when nothing is at the path, not even a link: the system says there is no such file or
// folder (on Windows, no such file or path). The path is UTF-8 on every system.
bool FileGone(const std::string& path);

// The commands' file reader over ReadSmallFile.
class SmallFileReader final : public FileReader {
public:
    Result<std::string> Read(const std::string& path, std::size_t maxBytes) override {
        return ReadSmallFile(path, maxBytes);
    }
    Result<std::int64_t> ModifiedTime(const std::string& path) override { return FileModifiedTime(path); }
    bool Gone(const std::string& path) override { return FileGone(path); }
};

}  // namespace kivo
