#pragma once
// The system's calls under RecoveryFolder, one set for POSIX (RecoveryFolderPosix.cpp) and one
// for Windows (RecoveryFolderWindows.cpp), with the same signatures on both: a name in the folder
// is given as the opened folder, its whole path and its name; POSIX takes the name relative to the
// folder's descriptor, Windows the whole path. Where the systems need a pair of steps in different
// orders, one call does both in its system's order.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Failure.h"
#include "platform/RecoveryFolder.h"

namespace kivo::recovery {

using Handle = RecoveryFolder::Handle;

extern const Handle kNone;  // no folder or lock open
extern const char kSeparator;

// The reasons both systems give for a folder that is not the user's own.
inline constexpr const char* kIsLink = "the folder is a link, not a folder of the user's own";
inline constexpr const char* kOthersOwn = "the folder is owned by another user";

inline bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name in the opened folder.
struct InFolder {
    Handle folder;
    std::string path;  // the folder's path, a separator and the name
    std::string name;
};

// A name in the folder and its time of last change, in seconds since 1970.
struct Entry {
    std::string name;
    std::int64_t modified;
};

bool FolderExists(const std::string& folder);
// One folder of the editor's own (mode 0700 on POSIX); one already there is no failure.
Result<> MakeFolder(const std::string& folder);
// The folder opened as itself, never through a link, and checked to be the user's own.
Result<Handle> OpenOwnFolder(const std::string& path);

// The regular files whose names end in `suffix`: no folder and no link.
std::vector<Entry> Listed(Handle folder, const std::string& folderPath, const std::string& suffix);
bool ExistsAt(const InFolder& at);  // anything at the name, a link included
bool IsRegularAt(const InFolder& at);
bool IsLinkAt(const InFolder& at);
void RemoveAt(const InFolder& at);  // a link itself, not its file

// A lock on the name, or kNone: `byAnother` when the name is another editor's, otherwise `why`
// gives the system's reason. `fresh` makes the lock file new.
struct LockTaken {
    Handle lock;
    bool byAnother;
    std::string why;
};
LockTaken TakeLock(const InFolder& lockFile, bool fresh);
void LetGo(Handle handle);
// Removes the lock file and lets its lock go, in the order its system needs.
void RemoveLock(Handle lock, const InFolder& lockFile);
// Lets this editor's own lock go, and removes its file unless the recovery file is still there.
void LetGoOwnLock(Handle lock, const InFolder& lockFile, const InFolder& recovery);
// Removes a lock file that no editor holds.
void RemoveIfUnheld(const InFolder& lockFile);

// The text written to a new file beside the name and renamed over it; failures name `at.path`.
Result<> ReplaceWhole(const InFolder& at, const std::string& text);
// The file's first `limit` + 1 bytes at most: one more than the limit says it is longer.
Result<std::string> ReadStart(const InFolder& at, std::size_t limit);
// A failure names `from.path`.
Result<> Rename(const InFolder& from, const InFolder& to);

int ProcessId();

}  // namespace kivo::recovery
