#pragma once
// Reading a file whole, for the commands that open one, and its time of last change; the system's
// reader is in the platform layer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Failure.h"

namespace kivo {

class FileReader {
public:
    virtual ~FileReader() = default;
    // The whole file, or why not: the system's reason, or that it is not a regular file or is
    // larger than maxBytes. Never waits on a FIFO. The path is UTF-8 on every system.
    virtual Result<std::string> Read(const std::string& path, std::size_t maxBytes) = 0;
    // When the file was last changed, in the system's own units: only ever compared with another
    // time of the same system.
    virtual Result<std::int64_t> ModifiedTime(const std::string& path) = 0;
    // True when nothing at all is at the path: no file, or no folder on the way to it. False when
    // something is there, and when the system cannot tell (a folder on the way not readable).
    virtual bool Gone(const std::string& path) = 0;
};

}  // namespace kivo
