#pragma once
// Reading a file whole, for the commands that open one; the system's reader is in the platform layer.

#include <cstddef>
#include <optional>
#include <string>

namespace kivo {

class FileReader {
public:
    virtual ~FileReader() = default;
    // The whole file, or nothing and the reason: the system's, or that it is not a regular file or
    // is larger than maxBytes. Never waits on a FIFO. The path is UTF-8 on every system.
    virtual std::optional<std::string> Read(const std::string& path, std::size_t maxBytes, std::string& reason) = 0;
};

}  // namespace kivo
