#pragma once
// Reading a small file whole, such as a tile picture.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Failure.h"
#include "app/FileReader.h"

namespace kivo {

// A file as one look at its status shows it. Two equal identities mean the file was neither
// written nor replaced between the looks, unless both fell within one tick of the file system's
// clock (see IdentitySettled). On POSIX systems the device, the inode, the size, the time of the
// last write and of the last status change (which every write, rename onto the name or change of
// times sets, and no user can set); on Windows the size, the last write and the creation time.
// Times are nanoseconds since 1970.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    std::int64_t size = 0;
    std::int64_t written = 0;
    std::int64_t changed = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at `path` (UTF-8 on every system), from one look at its status;
// none when there is no such file, it is not a regular file (on Windows also a link), or the
// system refuses.
std::optional<FileIdentity> LookAtFile(const std::string& path);

// The system's clock now, in nanoseconds since 1970, as file times are told.
std::int64_t SystemClockNow();

// Whether a file whose identity was taken at `readAt` (SystemClockNow before the read) shows any
// later change as a new identity: its times are older than the read by more than the coarsest tick
// a file system's clock has (two seconds on FAT). A file written just before its read may be
// written again within the same tick, keeping its times.
bool IdentitySettled(const FileIdentity& identity, std::int64_t readAt);

// The whole file, or why not: the system's reason, or that it is not a regular file (a FIFO, a
// device) or is larger than maxBytes. Never waits on a FIFO. The path is UTF-8 on every system.
// Pinned by the RefusedOpen cases of open_level_test and open_level_posix_test.
// `identity`, when given, is set to the file's identity as opened (on success).
Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes, FileIdentity* identity = nullptr);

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
