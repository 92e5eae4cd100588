#pragma once
// Where the recovery files live: this editor's own one, written while the level holds changes not
// saved, and those that editors no longer running left behind. The system's folder is in the
// platform layer; the tests keep one in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Failure.h"

namespace kivo {

// A recovery file that an editor no longer running may have left behind.
struct LeftBehind {
    std::string path;       // UTF-8 on every system
    std::int64_t modified;  // seconds since 1970-01-01 UTC
};

class RecoveryFiles {
public:
    virtual ~RecoveryFiles() = default;
    // Replaces this editor's own file with the text, whole or not at all.
    virtual Result<> Write(const std::string& text) = 0;
    // Removes this editor's own file; nothing when there is none.
    virtual void Remove() = 0;
    // The recovery files of other editors, newest first, none of them held: each is taken in turn,
    // so that however many there are, one at a time is open.
    virtual std::vector<LeftBehind> LeftBehindFiles() = 0;
    // Holds the file until it is removed, moved aside or let go, so that no other editor offers it
    // at the same time. False when its editor still runs, or it is gone.
    virtual bool Take(const LeftBehind& file) = 0;
    // The first limit + 1 bytes of a file taken, so that one too large shows as such.
    virtual Result<std::string> Read(const LeftBehind& file, std::size_t limit) = 0;
    virtual void Discard(const LeftBehind& file) = 0;
    // Renames the file so that it is never offered again; the new path. A file that cannot be
    // renamed is let go.
    virtual Result<std::string> SetAside(const LeftBehind& file) = 0;
    // Leaves the file for a later start.
    virtual void Release(const LeftBehind& file) = 0;
};

}  // namespace kivo
