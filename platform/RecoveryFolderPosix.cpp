// The recovery folder's calls on POSIX: every name is taken relative to the folder's descriptor.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/RecoveryFolderCalls.h"
#include "platform/SaveFileSystem.h"
#include "platform/SystemText.h"

namespace kivo {

Result<std::string> StateFolder() {
    const auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
#if defined(__APPLE__)
    const std::string home = variable("HOME");
    if (home.empty()) return Failure{"", "HOME is not set, so there is no state folder"};
    return home + "/Library/Application Support/KIVO";
#else
    const std::string state = variable("XDG_STATE_HOME");
    if (!state.empty() && state.front() == '/') return state + "/kivo";
    const std::string home = variable("HOME");
    if (home.empty()) return Failure{"", "neither XDG_STATE_HOME nor HOME is set, so there is no state folder"};
    return home + "/.local/state/kivo";
#endif
}

namespace recovery {

const Handle kNone = -1;
const char kSeparator = '/';

namespace {

constexpr const char* kOthersWrite = "the folder can be written by other users";
constexpr const char* kNotRegular = "not a regular file";

std::string Reason(int error) { return SystemMessage(error); }
Failure Failed(const std::string& path, int error = errno) { return {path, Reason(error)}; }

bool StatAt(int folder, const std::string& name, struct stat& info) {
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}
bool ExistsAt(int folder, const std::string& name) {
    struct stat info {};
    return StatAt(folder, name, info);
}
void RemoveAt(int folder, const std::string& name) { unlinkat(folder, name.c_str(), 0); }

Result<> WriteAll(int file, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(file, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return Failed({});
        done += static_cast<std::size_t>(wrote);
    }
    if (fsync(file) != 0) return Failed({});
    return {};
}

}  // namespace

bool FolderExists(const std::string& folder) {
    struct stat info {};
    return stat(folder.c_str(), &info) == 0;
}

Result<> MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) == 0) return {};
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return Failed(folder, error == EEXIST ? ENOTDIR : error);
}

// Opened without following a link, it stays open while the editor runs and every name is taken
// relative to it, so the folder checked is the folder used.
Result<Handle> OpenOwnFolder(const std::string& path) {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        const int error = errno;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return Failure{path, kIsLink};
        return Failed(path, error);
    }
    struct stat info {};
    std::optional<std::string> refusal;
    if (fstat(folder, &info) != 0) {
        refusal = Reason(errno);
    } else if (info.st_uid != geteuid()) {
        refusal = kOthersOwn;
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        refusal = kOthersWrite;
    }
    if (!refusal) return folder;
    close(folder);
    return Failure{path, *refusal};
}

bool ExistsAt(const InFolder& at) { return ExistsAt(at.folder, at.name); }
bool IsRegularAt(const InFolder& at) {
    struct stat info {};
    return StatAt(at.folder, at.name, info) && S_ISREG(info.st_mode);
}
bool IsLinkAt(const InFolder& at) {
    struct stat info {};
    return StatAt(at.folder, at.name, info) && S_ISLNK(info.st_mode);
}
void RemoveAt(const InFolder& at) { RemoveAt(at.folder, at.name); }

// A lock that cannot be taken, for any reason, is another editor's: none is ever taken over.
// Once locked, the name must still be this file's: a start-up sweep may have removed a lock file
// that was made but not yet locked, and a lock on a file without a name guards nothing.
LockTaken TakeLock(const InFolder& lockFile, bool fresh) {
    const int folder = lockFile.folder;
    const std::string& name = lockFile.name;
    const int file =
        openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (fresh ? O_EXCL : 0), 0600);
    int error = errno;
    if (file >= 0) {
        struct stat locked {};
        struct stat named {};
        if (flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &locked) == 0 && StatAt(folder, name, named) &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            return {file, false, {}};
        close(file);
        error = EWOULDBLOCK;
    }
    // The name is another editor's, rather than refused for a reason of the system.
    const bool byAnother = error == EEXIST || error == EWOULDBLOCK || error == ELOOP;
    return {kNone, byAnother, byAnother ? std::string() : Reason(error)};
}

void LetGo(Handle handle) { close(handle); }

// The lock goes last: while it is held no other editor can take the file that is on its way out.
void RemoveLock(Handle lock, const InFolder& lockFile) {
    RemoveAt(lockFile);
    LetGo(lock);
}

void LetGoOwnLock(Handle lock, const InFolder& lockFile, const InFolder& recovery) {
    if (!ExistsAt(recovery)) RemoveAt(lockFile);
    LetGo(lock);
}

// A lock file that nobody holds is removed while locked, so that no editor can be holding it.
void RemoveIfUnheld(const InFolder& lockFile) {
    const int file = openat(lockFile.folder, lockFile.name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return;
    if (flock(file, LOCK_EX | LOCK_NB) == 0) RemoveAt(lockFile);
    close(file);
}

std::vector<Entry> Listed(Handle folder, const std::string&, const std::string& suffix) {
    std::vector<Entry> found;
    const int again = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (again < 0) return found;
    DIR* listing = fdopendir(again);
    if (listing == nullptr) {
        close(again);
        return found;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (!EndsWith(name, suffix) || !StatAt(folder, name, info) || !S_ISREG(info.st_mode)) continue;
        found.push_back({name, static_cast<std::int64_t>(info.st_mtime)});
    }
    closedir(listing);
    return found;
}

// A new file of its own beside the name, renamed over it: rename replaces a link rather than the
// file it leads to, and refuses a folder.
Result<> ReplaceWhole(const InFolder& at, const std::string& text) {
    const int folder = at.folder;
    const std::string temp = at.name + kSaveSuffix;
    if (unlinkat(folder, temp.c_str(), 0) != 0 && errno != ENOENT) return Failed(at.path);
    const int file = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return Failed(at.path);
    Result<> written = WriteAll(file, text);
    if (close(file) != 0 && written) written = Failed({});
    if (written && renameat(folder, temp.c_str(), folder, at.name.c_str()) != 0) written = Failed({});
    if (!written) {
        RemoveAt(folder, temp);
        return Failure{at.path, written.Error().reason};
    }
    fsync(folder);  // the rename itself on the disk; the file is whole either way
    return {};
}

Result<std::string> ReadStart(const InFolder& at, std::size_t limit) {
    const int file = openat(at.folder, at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return Failed(at.path);
    struct stat info {};
    std::string text;
    std::optional<Failure> failure;
    if (fstat(file, &info) != 0) {
        failure = Failed(at.path);
    } else if (!S_ISREG(info.st_mode)) {
        failure = Failure{at.path, kNotRegular};
    }
    char chunk[4096];
    while (!failure && text.size() <= limit) {
        const ssize_t got = read(file, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = Failed(at.path);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(file);
    if (failure) return *failure;
    if (text.size() > limit + 1) text.resize(limit + 1);
    return text;
}

Result<> Rename(const InFolder& from, const InFolder& to) {
    if (renameat(from.folder, from.name.c_str(), to.folder, to.name.c_str()) == 0) return {};
    return Failed(from.path);
}

int ProcessId() { return static_cast<int>(getpid()); }

}  // namespace recovery
}  // namespace kivo
