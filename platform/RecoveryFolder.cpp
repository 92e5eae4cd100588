#include "RecoveryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "LevelFile.h"
#include "SystemText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kivo {

namespace {

constexpr const char* kBaseName = "level-";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string LockPathOf(const std::string& recoveryPath) {
    return recoveryPath.substr(0, recoveryPath.size() - std::strlen(kRecoverySuffix)) + kLockSuffix;
}

#ifdef _WIN32

constexpr char kSeparator = '\\';
const RecoveryFolder::Lock kNoLock = INVALID_HANDLE_VALUE;

// A handle shared with no one: while it is open, no other editor can open the file at all.
RecoveryFolder::Lock TakeLock(const std::string& path, bool fresh) {
    return CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, fresh ? CREATE_NEW : OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
void LetGo(RecoveryFolder::Lock lock) { CloseHandle(lock); }
void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }
bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
// Opened shared with no one, it is held by no editor; it goes when this handle closes.
void RemoveIfUnheld(const std::string& lockPath) {
    const HANDLE file =
        CreateFileW(Wide(lockPath).c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}
bool Rename(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    reason = SystemMessage(GetLastError());
    return false;
}
int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

void MakeFolder(const std::string& folder) {
    if (CreateDirectoryW(Wide(folder).c_str(), nullptr)) return;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    throw FileError(folder, SystemMessage(error));
}

// The files whose names end in the suffix, with their times of last change.
std::vector<LeftBehind> Listed(const std::string& folder, const std::string& suffix) {
    std::vector<LeftBehind> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*" + suffix).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::string name = Narrow(entry.cFileName);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !EndsWith(name, suffix)) continue;
        const auto ticks = (static_cast<std::int64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
                           entry.ftLastWriteTime.dwLowDateTime;
        found.push_back({folder + kSeparator + name, (ticks - 116444736000000000LL) / 10000000});
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

#else

constexpr char kSeparator = '/';
const RecoveryFolder::Lock kNoLock = -1;

RecoveryFolder::Lock TakeLock(const std::string& path, bool fresh) {
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (fresh ? O_EXCL : 0), 0600);
    if (file < 0) return kNoLock;
    // A lock that cannot be taken, for any reason, is another editor's: none is ever taken over.
    // Once locked, the name must still be this file's: a start-up sweep may have removed a lock
    // file that was made but not yet locked, and a lock on a file without a name guards nothing.
    struct stat locked {};
    struct stat named {};
    if (flock(file, LOCK_EX | LOCK_NB) != 0 || fstat(file, &locked) != 0 || lstat(path.c_str(), &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        close(file);
        return kNoLock;
    }
    return file;
}

// A lock file that nobody holds is removed while locked, so that no editor can be holding it.
void RemoveIfUnheld(const std::string& lockPath) {
    const int file = open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return;
    if (flock(file, LOCK_EX | LOCK_NB) == 0) unlink(lockPath.c_str());
    close(file);
}
void LetGo(RecoveryFolder::Lock lock) { close(lock); }
void RemoveFile(const std::string& path) { unlink(path.c_str()); }
bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}
bool Rename(const std::string& from, const std::string& to, std::string& reason) {
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    reason = SystemMessage(errno);
    return false;
}
int ProcessId() { return static_cast<int>(getpid()); }

void MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) == 0) return;
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    throw FileError(folder, SystemMessage(error == EEXIST ? ENOTDIR : error));
}

std::vector<LeftBehind> Listed(const std::string& folder, const std::string& suffix) {
    std::vector<LeftBehind> found;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return found;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info {};
        const std::string path = folder + kSeparator + name;
        if (!EndsWith(name, suffix) || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back({path, static_cast<std::int64_t>(info.st_mtime)});
    }
    closedir(listing);
    return found;
}

#endif

// The folder and those above it that are missing; a folder of the editor's own, unlike a save's.
void MakeFolders(const std::string& folder) {
    for (std::size_t at = folder.find_first_of("/\\", 1); at != std::string::npos;
         at = folder.find_first_of("/\\", at + 1)) {
        const std::string above = folder.substr(0, at);
        if (above.empty() || above.back() == ':') continue;  // a drive, as in "C:\"
#ifdef _WIN32
        if (GetFileAttributesW(Wide(above).c_str()) != INVALID_FILE_ATTRIBUTES) continue;
#else
        struct stat info {};
        if (stat(above.c_str(), &info) == 0) continue;
#endif
        MakeFolder(above);
    }
    MakeFolder(folder);
}

}  // namespace

Result<std::string> StateFolder() {
    [[maybe_unused]] const auto variable = [](const char* name) -> std::string {  // not on Windows
        const char* value = std::getenv(name);
        return value ? value : "";
    };
#if defined(_WIN32)
    // The environment's value is the system's known folder, and lets tests choose another.
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == L'\0') return Failure{{}, "LOCALAPPDATA is not set"};
    return Narrow(local) + "\\KIVO";
#elif defined(__APPLE__)
    const std::string home = variable("HOME");
    if (home.empty()) return Failure{{}, "HOME is not set"};
    return home + "/Library/Application Support/KIVO";
#else
    // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
    const std::string state = variable("XDG_STATE_HOME");
    if (!state.empty() && state.front() == '/') return state + "/kivo";
    const std::string home = variable("HOME");
    if (home.empty()) return Failure{{}, "neither XDG_STATE_HOME nor HOME is set"};
    return home + "/.local/state/kivo";
#endif
}

RecoveryFolder::RecoveryFolder(Result<std::string> folder) : folder_(std::move(folder)), ownLock_(kNoLock) {}

RecoveryFolder::~RecoveryFolder() {
    for (const auto& [path, lock] : held_) LetGo(lock);
    if (ownLock_ == kNoLock) return;
    LetGo(ownLock_);
    // After a normal end the lock file goes with the recovery file; after a failed removal both stay.
    if (!Exists(*own_)) RemoveFile(LockPathOf(*own_));
}

// A name of this editor's own: its lock file is made new, so two editors never share one.
void RecoveryFolder::TakeOwnName() {
    const std::string stem = *folder_ + kSeparator + kBaseName + std::to_string(ProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string base = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        const Lock lock = TakeLock(base + kLockSuffix, true);
        if (lock == kNoLock) continue;
        ownLock_ = lock;
        own_ = base + kRecoverySuffix;
        return;
    }
    throw FileError(stem + kLockSuffix, "no lock file of this editor's own can be made");
}

void RecoveryFolder::Write(const std::string& text) {
    if (!folder_) throw FileError("the state folder", folder_.Error().reason);
    if (!own_) {
        MakeFolders(*folder_);
        TakeOwnName();
    }
    SaveFileSystem files;
    const auto file = files.CreateTextFile(*own_);
    if (!file) throw FileError(file.Error().path, file.Error().reason);
    (*file)->write(text);
    if (const Result<> closed = (*file)->Close(); !closed) throw FileError(closed.Error().path, closed.Error().reason);
}

void RecoveryFolder::Remove() {
    if (!own_) return;
    RemoveFile(*own_);
    RemoveFile(*own_ + kSaveSuffix);  // of a write cut short
}

std::vector<LeftBehind> RecoveryFolder::TakeLeftBehind() {
    std::vector<LeftBehind> taken;
    if (!folder_) return taken;
    // A lock file without its recovery file, as an editor killed after a save leaves it, guards
    // nothing: it goes, unless a running editor holds it.
    for (const LeftBehind& lock : Listed(*folder_, kLockSuffix)) {
        const std::string recovery = lock.path.substr(0, lock.path.size() - std::strlen(kLockSuffix)) + kRecoverySuffix;
        if (!Exists(recovery)) RemoveIfUnheld(lock.path);
    }
    for (const LeftBehind& file : Listed(*folder_, kRecoverySuffix)) {
        if (file.path == own_ || held_.contains(file.path)) continue;
        const Lock lock = TakeLock(LockPathOf(file.path), false);
        if (lock == kNoLock) continue;  // its editor still runs
        held_[file.path] = lock;
        taken.push_back(file);
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const LeftBehind& a, const LeftBehind& b) { return a.modified > b.modified; });
    return taken;
}

// The lock goes last, so that no editor takes the recovery file while it is on its way out.
void RecoveryFolder::Forget(const std::string& recoveryPath) {
    const auto held = held_.find(recoveryPath);
    if (held == held_.end()) return;
#ifdef _WIN32
    LetGo(held->second);
    RemoveFile(LockPathOf(recoveryPath));
#else
    RemoveFile(LockPathOf(recoveryPath));
    LetGo(held->second);
#endif
    held_.erase(held);
}

void RecoveryFolder::Discard(const LeftBehind& file) {
    RemoveFile(file.path);
    RemoveFile(file.path + kSaveSuffix);
    Forget(file.path);
}

std::string RecoveryFolder::SetAside(const LeftBehind& file) {
    const std::string aside = file.path + kSetAsideSuffix;
    std::string reason;
    if (!Rename(file.path, aside, reason)) {
        Release(file);
        throw FileError(file.path, reason);
    }
    Forget(file.path);
    return aside;
}

void RecoveryFolder::Release(const LeftBehind& file) {
    const auto held = held_.find(file.path);
    if (held == held_.end()) return;
    LetGo(held->second);
    held_.erase(held);
}

}  // namespace kivo
