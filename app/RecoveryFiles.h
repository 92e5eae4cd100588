#pragma once
// Where the recovery files live: this editor's own one, written while the level holds changes not
// saved, and those that editors no longer running left behind. The system's folder is in the
// platform layer; the tests keep one in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace kivo {

// A recovery file of an editor that no longer runs, held by this one until it is removed, moved
// aside or let go, so that no other editor offers it at the same time.
struct LeftBehind {
    std::string path;       // UTF-8 on every system
    std::int64_t modified;  // seconds since 1970-01-01 UTC
};

class RecoveryFiles {
public:
    virtual ~RecoveryFiles() = default;
    // Replaces this editor's own file with the text, whole or not at all. Throws FileError.
    virtual void Write(const std::string& text) = 0;
    // Removes this editor's own file; nothing when there is none.
    virtual void Remove() = 0;
    // The files whose editors no longer run, newest first, each now held by this editor.
    virtual std::vector<LeftBehind> TakeLeftBehind() = 0;
    virtual void Discard(const LeftBehind& file) = 0;
    // Renames the file so that it is never offered again; the new path. Throws FileError.
    virtual std::string SetAside(const LeftBehind& file) = 0;
    // Leaves the file for a later start.
    virtual void Release(const LeftBehind& file) = 0;
};

}  // namespace kivo
