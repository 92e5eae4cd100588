#include "FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kivo {

// An unbuffered C stream opens and reads the file in four calls to the system; Qt's file class first asks twice more
// about the file.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& reason) {
#ifdef _WIN32
    std::FILE* file = _wfopen(std::filesystem::path(std::u8string(path.begin(), path.end())).c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::string bytes;
    char chunk[4096];
    while (std::feof(file) == 0 && std::ferror(file) == 0)
        bytes.append(chunk, std::fread(chunk, 1, sizeof chunk, file));
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (!failed) return bytes;
    reason = std::strerror(error);
    return std::nullopt;
}

}  // namespace kivo
