#include "platform/SmallFileReader.h"

#include <cerrno>
#include <filesystem>

#include "platform/SystemText.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kivo {

namespace {
#ifdef _WIN32
int OpenToRead(const std::string& path) {
    return _wopen(std::filesystem::path(std::u8string(path.begin(), path.end())).c_str(), _O_RDONLY | _O_BINARY);
}
bool IsRegular(int file, long long& size) {
    struct _stat64 info {};
    if (_fstat64(file, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = info.st_size;
    return true;
}
long long ReadSome(int file, char* into, std::size_t size) { return _read(file, into, static_cast<unsigned>(size)); }
void CloseFile(int file) { _close(file); }
#else
// Non-blocking, so that opening a FIFO returns at once; it is then refused as not a regular file.
int OpenToRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
bool IsRegular(int file, long long& size) {
    struct stat info {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = info.st_size;
    return true;
}
long long ReadSome(int file, char* into, std::size_t size) {
    ssize_t got;
    while ((got = read(file, into, size)) < 0 && errno == EINTR) {
    }
    return got;
}
void CloseFile(int file) { close(file); }
#endif
}  // namespace

Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    const int file = OpenToRead(path);
    if (file < 0) {
        const int openError = errno;
        // Windows refuses to open a folder at all ("Permission denied"); say what it is instead.
        std::error_code error;
        const bool folder = std::filesystem::is_directory(std::filesystem::u8path(path), error);
        return Failure{path, folder ? "not a regular file" : ErrnoMessage(openError)};
    }
    std::string bytes, reason;
    long long size = 0;
    if (!IsRegular(file, size)) {
        reason = "not a regular file";
    } else if (size > static_cast<long long>(maxBytes)) {
        reason =
            "a file of " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
    } else {
        bytes.reserve(static_cast<std::size_t>(size));
        char chunk[4096];
        for (long long got; (got = ReadSome(file, chunk, sizeof chunk)) != 0;) {
            if (got < 0) {
                reason = ErrnoMessage(errno);
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(got));
            if (bytes.size() > maxBytes) {
                reason = "a file that grew past the " + std::to_string(maxBytes) + " bytes it may have";
                break;
            }
        }
    }
    CloseFile(file);
    if (!reason.empty()) return Failure{path, reason};
    return bytes;
}

// The C++ library reports a missing file or folder on the way (ENOENT, ENOTDIR; on Windows also
// a missing path) as not_found, and any other failure as an error with no type.
bool FileGone(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    return status.type() == std::filesystem::file_type::not_found;
}

#ifdef _WIN32
Result<std::int64_t> FileModifiedTime(const std::string& path) {
    struct _stat64 info {};
    if (_wstat64(Wide(path).c_str(), &info) != 0) return Failure{path, ErrnoMessage(errno)};
    return static_cast<std::int64_t>(info.st_mtime);
}
#else
Result<std::int64_t> FileModifiedTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Failure{path, SystemMessage(errno)};
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}
#endif

}  // namespace kivo
