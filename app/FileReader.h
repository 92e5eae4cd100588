#pragma once
// Reading a file whole, for the commands that open one; the system's reader is in the platform layer.

#include <cstddef>
#include <string>

#include "Failure.h"

namespace kivo {

class FileReader {
public:
    virtual ~FileReader() = default;
    // The whole file, or why not: the system's reason, or that it is not a regular file or is
    // larger than maxBytes. Never waits on a FIFO. The path is UTF-8 on every system.
    virtual Result<std::string> Read(const std::string& path, std::size_t maxBytes) = 0;
};

}  // namespace kivo
