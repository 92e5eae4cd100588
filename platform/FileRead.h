#pragma once
// Reading a small file whole, such as a tile picture.

#include <optional>
#include <string>

namespace kivo {

// The whole file, or nothing and the system's reason. The path is UTF-8 on every system.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& reason);

}  // namespace kivo
