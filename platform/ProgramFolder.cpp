#include "platform/ProgramFolder.h"

#include <cerrno>

#include "platform/SystemText.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#elif defined(__linux__)
#include <unistd.h>
#endif

namespace kivo {

#ifdef _WIN32

std::optional<Result<std::string>> RunningProgramFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    // A path longer than the buffer is cut and the buffer filled: try again with a larger one.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size() &&
           path.size() < 65536)
        path.resize(path.size() * 2);
    if (length == 0 || length == path.size())
        return Failure{{}, length == 0 ? SystemMessage(GetLastError()) : "its path is too long"};
    std::size_t slash = length;
    while (slash > 0 && path[slash - 1] != L'\\' && path[slash - 1] != L'/') --slash;
    // "C:\kivo.exe" lies in "C:", which with the separator after it names the root of the drive.
    const int folderLength = slash == 0 ? 0 : static_cast<int>(slash - 1);
    // A name that is not valid UTF-16 (a lone surrogate) has no UTF-8 form that leads back to it.
    std::optional<std::string> folder = NarrowExactly(std::wstring_view(path.data(), folderLength));
    if (folderLength == 0 || !folder) return Failure{{}, "its name is not valid Unicode"};
    return Result<std::string>(std::move(*folder));
}

#elif defined(__linux__)

std::optional<Result<std::string>> RunningProgramFolder() {
    // The link's target is the path as bytes: no encoding is assumed, so any name the file system
    // allows (such as one with the byte 0xFF) is kept as it is.
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return Failure{{}, SystemMessage(errno)};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos)
        return Failure{{}, "the system names it \"" + path + "\""};
    return Result<std::string>(slash == 0 ? std::string("/") : path.substr(0, slash));
}

#else

std::optional<Result<std::string>> RunningProgramFolder() { return std::nullopt; }

#endif

}  // namespace kivo
