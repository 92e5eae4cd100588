#pragma once
// Reading a small file whole, such as a tile picture.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FileReader.h"

namespace kivo {

// The whole file, or nothing and the reason: the system's, or that it is not a regular file (a
// FIFO, a device) or is larger than maxBytes. Never waits on a FIFO. The path is UTF-8 on every system.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes, std::string& reason);

// When the file was last changed, as the file system counts time. The path is UTF-8 on Windows,
// the system's bytes elsewhere.
Result<std::int64_t> FileModifiedTime(const std::string& path);

// The commands' file reader over ReadSmallFile.
class SmallFileReader final : public FileReader {
public:
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes, std::string& reason) override {
        return ReadSmallFile(path, maxBytes, reason);
    }
    Result<std::int64_t> ModifiedTime(const std::string& path) override { return FileModifiedTime(path); }
};

}  // namespace kivo
