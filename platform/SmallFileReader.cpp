#include "platform/SmallFileReader.h"

#include <cerrno>
#include <filesystem>

#include "platform/SystemText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace kivo {

namespace {
#ifdef _WIN32
// Read through the system's own calls, so that a refusal gives the system's words for it.
using Handle = HANDLE;
const Handle kNoFile = INVALID_HANDLE_VALUE;
SystemCode LastError() { return GetLastError(); }
// Shared as the C runtime's open shares a file: others may read and write it meanwhile.
Handle OpenToRead(const std::string& path) {
    return CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
// Nanoseconds since 1970 from a file time (100 ns since 1601).
std::int64_t Nanoseconds(FILETIME time) {
    ULARGE_INTEGER ticks{};
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return (static_cast<std::int64_t>(ticks.QuadPart) - 116'444'736'000'000'000) * 100;
}
// The same parts GetFileAttributesExW gives, so that a read and a look compare.
FileIdentity IdentityOf(DWORD sizeHigh, DWORD sizeLow, FILETIME written, FILETIME created) {
    FileIdentity identity;
    identity.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow);
    identity.written = Nanoseconds(written);
    identity.changed = Nanoseconds(created);
    return identity;
}
// A file on a disk, not a console, a pipe or a device.
bool IsRegular(Handle file, long long& size, FileIdentity* identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER bytes{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &bytes))
        return false;
    size = bytes.QuadPart;
    if (identity)
        *identity = IdentityOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime, info.ftCreationTime);
    return true;
}
long long ReadSome(Handle file, char* into, std::size_t size) {
    DWORD got = 0;
    if (!ReadFile(file, into, static_cast<DWORD>(size), &got, nullptr)) return -1;
    return got;
}
void CloseFile(Handle file) { CloseHandle(file); }
#else
using Handle = int;
const Handle kNoFile = -1;
SystemCode LastError() { return errno; }
// Non-blocking, so that opening a FIFO returns at once; it is then refused as not a regular file.
Handle OpenToRead(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}
FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}
bool IsRegular(Handle file, long long& size, FileIdentity* identity) {
    struct stat info {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = info.st_size;
    if (identity) *identity = IdentityOf(info);
    return true;
}
long long ReadSome(Handle file, char* into, std::size_t size) {
    ssize_t got;
    while ((got = read(file, into, size)) < 0 && errno == EINTR) {
    }
    return got;
}
void CloseFile(Handle file) { close(file); }
#endif
}  // namespace

Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes, FileIdentity* identity) {
    const Handle file = OpenToRead(path);
    if (file == kNoFile) {
        const SystemCode openError = LastError();
        // Windows refuses to open a folder at all ("Access is denied."); say what it is instead.
        std::error_code error;
        const bool folder = std::filesystem::is_directory(std::filesystem::u8path(path), error);
        return Failure{path, folder ? "not a regular file" : SystemMessage(openError)};
    }
    std::string bytes, reason;
    long long size = 0;
    if (!IsRegular(file, size, identity)) {
        reason = "not a regular file";
    } else if (size > static_cast<long long>(maxBytes)) {
        reason =
            "a file of " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
    } else {
        // Room for more than the file holds: the read ends short at its end, with no read more to
        // find it. A file that grew meanwhile, or whose size says nothing (a system file), fills the
        // room and is read on to its end. Never less than a chunk: some system files are read only
        // in whole records.
        char chunk[4096];
        long long got = 0;
        if (static_cast<std::size_t>(size) < sizeof chunk) {
            got = ReadSome(file, chunk, sizeof chunk);
            if (got > 0) bytes.assign(chunk, static_cast<std::size_t>(got));
        } else {
            bytes.resize(static_cast<std::size_t>(size) + 1);
            got = ReadSome(file, bytes.data(), bytes.size());
            bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        }
        while (got > 0 && bytes.size() > static_cast<std::size_t>(size) && bytes.size() <= maxBytes) {
            got = ReadSome(file, chunk, sizeof chunk);
            if (got > 0) bytes.append(chunk, static_cast<std::size_t>(got));
        }
        if (got < 0)
            reason = SystemMessage(LastError());
        else if (bytes.size() > maxBytes)
            reason = "a file that grew past the " + std::to_string(maxBytes) + " bytes it may have";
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

bool IdentitySettled(const FileIdentity& identity, std::int64_t readAt) {
    constexpr std::int64_t kCoarsestTick = 2'000'000'000;
    return identity.written < readAt - kCoarsestTick && identity.changed < readAt - kCoarsestTick;
}

#ifdef _WIN32
std::optional<FileIdentity> LookAtFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    // A link is looked at itself, not at the file it leads to, which a read opens.
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) !=
            0)
        return std::nullopt;
    return IdentityOf(info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime, info.ftCreationTime);
}

std::int64_t SystemClockNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return Nanoseconds(now);
}

Result<std::int64_t> FileModifiedTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &info))
        return Failure{path, SystemMessage(GetLastError())};
    ULARGE_INTEGER ticks{};  // 100 ns since 1601
    ticks.LowPart = info.ftLastWriteTime.dwLowDateTime;
    ticks.HighPart = info.ftLastWriteTime.dwHighDateTime;
    return static_cast<std::int64_t>(ticks.QuadPart / 10'000'000) - 11'644'473'600;
}
#else
std::optional<FileIdentity> LookAtFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return IdentityOf(info);
}

std::int64_t SystemClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

Result<std::int64_t> FileModifiedTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Failure{path, SystemMessage(errno)};
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}
#endif

}  // namespace kivo
