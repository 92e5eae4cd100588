#include "platform/RecoveryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/SaveFileSystem.h"
#include "platform/SystemText.h"

#ifdef _WIN32
#include <aclapi.h>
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
constexpr const char* kIsLink = "the folder is a link, not a folder of the user's own";
constexpr const char* kOthersOwn = "the folder is owned by another user";
constexpr const char* kOthersWrite = "the folder can be written by other users";
constexpr const char* kNotRegular = "not a regular file";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Stem(const std::string& name, const char* suffix) {
    return name.substr(0, name.size() - std::strlen(suffix));
}
std::string LockNameOf(const std::string& recoveryName) { return Stem(recoveryName, kRecoverySuffix) + kLockSuffix; }

// A name in the folder and its time of last change.
struct Entry {
    std::string name;
    std::int64_t modified;
};

#ifdef _WIN32

constexpr char kSeparator = '\\';
const RecoveryFolder::Handle kNone = INVALID_HANDLE_VALUE;

std::string Reason(DWORD error) { return SystemMessage(error); }
Failure Failed(const std::string& path, DWORD error = GetLastError()) { return {path, Reason(error)}; }

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// A link or a junction is a reparse point: opened as itself, never followed.
constexpr DWORD kAsItself = FILE_FLAG_OPEN_REPARSE_POINT;

// A handle shared with no one: while it is open, no other editor can open the file at all.
RecoveryFolder::Handle TakeLock(const std::string& path, bool fresh) {
    return CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, fresh ? CREATE_NEW : OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | kAsItself, nullptr);
}
void LetGo(RecoveryFolder::Handle handle) { CloseHandle(handle); }
DWORD LastError() { return GetLastError(); }
// The name is another editor's, rather than refused for a reason of the system.
bool TakenByAnother(DWORD error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_SHARING_VIOLATION;
}
void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }  // a link itself, not its file
// Opened shared with no one, it is held by no editor; it goes when this handle closes.
void RemoveIfUnheld(const std::string& lockPath) {
    const HANDLE file = CreateFileW(Wide(lockPath).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE | kAsItself, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

Result<> MakeFolder(const std::string& folder) {
    if (CreateDirectoryW(Wide(folder).c_str(), nullptr)) return {};
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return Failed(folder, error);
}
bool FolderExists(const std::string& folder) { return Exists(folder); }

// The token's user, and the owner it gives what it makes (the administrators, for an elevated one).
struct TokenSids {
    std::vector<BYTE> user, owner;
};
TokenSids ThisUser() {
    TokenSids sids;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return sids;
    const auto query = [token](TOKEN_INFORMATION_CLASS kind) {
        DWORD size = 0;
        GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<BYTE> data(size);
        if (size == 0 || !GetTokenInformation(token, kind, data.data(), size, &size)) data.clear();
        return data;
    };
    const auto copy = [](PSID sid) {
        std::vector<BYTE> bytes(GetLengthSid(sid));
        CopySid(static_cast<DWORD>(bytes.size()), bytes.data(), sid);
        return bytes;
    };
    if (const auto user = query(TokenUser); !user.empty())
        sids.user = copy(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
    if (const auto owner = query(TokenOwner); !owner.empty())
        sids.owner = copy(reinterpret_cast<const TOKEN_OWNER*>(owner.data())->Owner);
    CloseHandle(token);
    return sids;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return IsWellKnownSid(sid, type) != FALSE; }
bool Same(PSID sid, std::vector<BYTE>& other) { return !other.empty() && EqualSid(sid, other.data()); }

// Owned by this user, and no entry of its access list lets anyone else add, remove or rename what
// it holds, or change who may: a folder as the user's profile makes it.
std::optional<std::string> NotOwn(HANDLE folder) {
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        &owner, nullptr, &access, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) return Reason(error);
    TokenSids self = ThisUser();
    const auto trusted = [&](PSID sid) {
        return Same(sid, self.user) || Same(sid, self.owner) || IsWellKnown(sid, WinLocalSystemSid) ||
               IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinCreatorOwnerRightsSid);
    };
    std::optional<std::string> refusal;
    if (owner == nullptr || !(Same(owner, self.user) || Same(owner, self.owner))) refusal = kOthersOwn;
    constexpr DWORD kWrites = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                              WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    if (!refusal && access == nullptr) refusal = kOthersWrite;  // no list: everyone may do anything
    for (DWORD i = 0; !refusal && i < access->AceCount; ++i) {
        ACE_HEADER* entry = nullptr;
        if (!GetAce(access, i, reinterpret_cast<void**>(&entry))) continue;
        if (entry->AceType != ACCESS_ALLOWED_ACE_TYPE || (entry->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        const auto* allowed = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & kWrites) != 0 && !trusted(sid)) refusal = kOthersWrite;
    }
    LocalFree(descriptor);
    return refusal;
}

// Shared for reading and writing but not for deleting: while the editor runs, the folder it
// checked cannot be renamed, removed or replaced by a link.
Result<RecoveryFolder::Handle> OpenOwnFolder(const std::string& path) {
    const HANDLE folder = CreateFileW(Wide(path).c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | READ_CONTROL,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | kAsItself, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return Failed(path);
    BY_HANDLE_FILE_INFORMATION info{};
    std::optional<std::string> refusal;
    if (!GetFileInformationByHandle(folder, &info)) {
        refusal = Reason(GetLastError());
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        refusal = kIsLink;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        refusal = Reason(ERROR_DIRECTORY);
    } else {
        refusal = NotOwn(folder);
    }
    if (!refusal) return folder;
    CloseHandle(folder);
    return Failure{path, *refusal};
}

// Regular files only: no folder and no link.
std::vector<Entry> Listed(const std::string& folder, const std::string& suffix) {
    std::vector<Entry> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*" + suffix).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::string name = Narrow(entry.cFileName);
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            !EndsWith(name, suffix))
            continue;
        const auto ticks = (static_cast<std::int64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
                           entry.ftLastWriteTime.dwLowDateTime;
        found.push_back({name, (ticks - 116444736000000000LL) / 10000000});
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

bool IsRegularAt(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}
bool IsLinkAt(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A new file of its own beside the name, renamed over it: MoveFileEx replaces a link rather than
// the file it leads to, and refuses a folder.
Result<> ReplaceWhole(const std::string& path, const std::string& text) {
    const std::string temp = path + kSaveSuffix;
    RemoveFile(temp);  // a leftover of a write cut short, or whatever was planted there
    const HANDLE file = CreateFileW(Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | kAsItself, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failed(path);
    DWORD error = ERROR_SUCCESS;
    for (std::size_t done = 0; error == ERROR_SUCCESS && done < text.size();) {
        DWORD written = 0;
        if (!WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr))
            error = GetLastError();
        done += written;
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(Wide(temp).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error == ERROR_SUCCESS) return {};
    RemoveFile(temp);
    return Failed(path, error);
}

Result<std::string> ReadStart(const std::string& path, std::size_t limit) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | kAsItself, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failed(path);
    BY_HANDLE_FILE_INFORMATION info{};
    std::string text;
    std::optional<Failure> failure;
    if (!GetFileInformationByHandle(file, &info)) {
        failure = Failed(path);
    } else if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        failure = Failure{path, kNotRegular};
    }
    char chunk[4096];
    while (!failure && text.size() <= limit) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) failure = Failed(path);
        if (got == 0) break;
        text.append(chunk, got);
    }
    CloseHandle(file);
    if (failure) return *failure;
    if (text.size() > limit + 1) text.resize(limit + 1);
    return text;
}

bool Rename(const std::string& from, const std::string& to, DWORD& error) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    error = GetLastError();
    return false;
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

#else

constexpr char kSeparator = '/';
const RecoveryFolder::Handle kNone = -1;

std::string Reason(int error) { return SystemMessage(error); }
Failure Failed(const std::string& path, int error = errno) { return {path, Reason(error)}; }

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
Result<RecoveryFolder::Handle> OpenOwnFolder(const std::string& path) {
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

bool StatAt(int folder, const std::string& name, struct stat& info) {
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}
bool ExistsAt(int folder, const std::string& name) {
    struct stat info {};
    return StatAt(folder, name, info);
}
bool IsRegularAt(int folder, const std::string& name) {
    struct stat info {};
    return StatAt(folder, name, info) && S_ISREG(info.st_mode);
}
bool IsLinkAt(int folder, const std::string& name) {
    struct stat info {};
    return StatAt(folder, name, info) && S_ISLNK(info.st_mode);
}
void RemoveAt(int folder, const std::string& name) { unlinkat(folder, name.c_str(), 0); }

// A lock that cannot be taken, for any reason, is another editor's: none is ever taken over.
// Once locked, the name must still be this file's: a start-up sweep may have removed a lock file
// that was made but not yet locked, and a lock on a file without a name guards nothing. Without a
// lock, errno says why: EEXIST or EWOULDBLOCK for a name that is another's.
RecoveryFolder::Handle TakeLock(int folder, const std::string& name, bool fresh) {
    const int file =
        openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (fresh ? O_EXCL : 0), 0600);
    if (file < 0) return kNone;
    struct stat locked {};
    struct stat named {};
    if (flock(file, LOCK_EX | LOCK_NB) != 0 || fstat(file, &locked) != 0 || !StatAt(folder, name, named) ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        close(file);
        errno = EWOULDBLOCK;
        return kNone;
    }
    return file;
}
int LastError() { return errno; }
// The name is another editor's, rather than refused for a reason of the system.
bool TakenByAnother(int error) { return error == EEXIST || error == EWOULDBLOCK || error == ELOOP; }
void LetGo(RecoveryFolder::Handle handle) { close(handle); }

// A lock file that nobody holds is removed while locked, so that no editor can be holding it.
void RemoveIfUnheld(int folder, const std::string& name) {
    const int file = openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return;
    if (flock(file, LOCK_EX | LOCK_NB) == 0) RemoveAt(folder, name);
    close(file);
}

// Regular files only: no folder and no link.
std::vector<Entry> Listed(int folder, const std::string& suffix) {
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

// A new file of its own beside the name, renamed over it: rename replaces a link rather than the
// file it leads to, and refuses a folder.
Result<> ReplaceWhole(int folder, const std::string& name, const std::string& path, const std::string& text) {
    const std::string temp = name + kSaveSuffix;
    if (unlinkat(folder, temp.c_str(), 0) != 0 && errno != ENOENT) return Failed(path);
    const int file = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return Failed(path);
    Result<> written = WriteAll(file, text);
    if (close(file) != 0 && written) written = Failed({});
    if (written && renameat(folder, temp.c_str(), folder, name.c_str()) != 0) written = Failed({});
    if (!written) {
        RemoveAt(folder, temp);
        return Failure{path, written.Error().reason};
    }
    fsync(folder);  // the rename itself on the disk; the file is whole either way
    return {};
}

Result<std::string> ReadStart(int folder, const std::string& name, const std::string& path, std::size_t limit) {
    const int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return Failed(path);
    struct stat info {};
    std::string text;
    std::optional<Failure> failure;
    if (fstat(file, &info) != 0) {
        failure = Failed(path);
    } else if (!S_ISREG(info.st_mode)) {
        failure = Failure{path, kNotRegular};
    }
    char chunk[4096];
    while (!failure && text.size() <= limit) {
        const ssize_t got = read(file, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = Failed(path);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(file);
    if (failure) return *failure;
    if (text.size() > limit + 1) text.resize(limit + 1);
    return text;
}

int ProcessId() { return static_cast<int>(getpid()); }

#endif

// The folder and those above it that are missing; a folder of the editor's own, unlike a save's.
Result<> MakeFolders(const std::string& folder) {
    for (std::size_t at = folder.find_first_of("/\\", 1); at != std::string::npos;
         at = folder.find_first_of("/\\", at + 1)) {
        const std::string above = folder.substr(0, at);
        if (above.empty() || above.back() == ':' || FolderExists(above)) continue;  // a drive, as in "C:\"
        if (Result<> made = MakeFolder(above); !made) return made;
    }
    return MakeFolder(folder);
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
    if (local == nullptr || *local == L'\0') return Failure{"", "LOCALAPPDATA is not set, so there is no state folder"};
    return Narrow(local) + "\\KIVO";
#elif defined(__APPLE__)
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

RecoveryFolder::RecoveryFolder(Result<std::string> folder)
    : folder_(std::move(folder)), opened_(kNone), ownLock_(kNone) {}

RecoveryFolder::~RecoveryFolder() {
    for (const auto& [name, lock] : held_) LetGo(lock);
    if (ownLock_ != kNone) {
        // After a normal end the lock file goes with the recovery file; after a failed removal both stay.
        const std::string lock = LockNameOf(*own_);
#ifdef _WIN32
        LetGo(ownLock_);
        if (!Exists(PathOf(*own_))) RemoveFile(PathOf(lock));
#else
        if (!ExistsAt(opened_, *own_)) RemoveAt(opened_, lock);
        LetGo(ownLock_);
#endif
    }
    if (opened_ != kNone) LetGo(opened_);
}

std::string RecoveryFolder::PathOf(const std::string& name) const { return *folder_ + kSeparator + name; }

std::string RecoveryFolder::NameOf(const LeftBehind& file) const {
    return file.path.substr(std::min(file.path.size(), folder_->size() + 1));
}

std::optional<std::string> RecoveryFolder::OwnPath() const {
    if (!own_) return std::nullopt;
    return PathOf(*own_);
}

Result<> RecoveryFolder::SetUp(bool make) {
    if (!folder_) return folder_.Error();
    if (opened_ != kNone) return {};
    if (make) {
        if (Result<> made = MakeFolders(*folder_); !made) return made;
    }
    Result<Handle> opened = OpenOwnFolder(*folder_);
    if (!opened) return opened.Error();
    opened_ = *opened;
    return {};
}

// A name of this editor's own: its lock file is made new, so two editors never share one, and no
// file but a link is at its recovery name: a regular file there is another editor's, left behind.
Result<> RecoveryFolder::TakeOwnName() {
    const std::string stem = kBaseName + std::to_string(ProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string base = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        const std::string recovery = base + kRecoverySuffix, lock = base + kLockSuffix;
#ifdef _WIN32
        if (Exists(PathOf(recovery)) && !IsLinkAt(PathOf(recovery))) continue;
        const Handle taken = TakeLock(PathOf(lock), true);
#else
        if (ExistsAt(opened_, recovery) && !IsLinkAt(opened_, recovery)) continue;
        const Handle taken = TakeLock(opened_, lock, true);
#endif
        if (taken == kNone) {
            const auto error = LastError();
            if (TakenByAnother(error)) continue;
            return Failed(PathOf(lock), error);
        }
        ownLock_ = taken;
        own_ = recovery;
        return {};
    }
    return Failure{PathOf(stem + kLockSuffix), "no lock file of this editor's own can be made"};
}

Result<> RecoveryFolder::Write(const std::string& text) {
    if (Result<> ready = SetUp(true); !ready) return ready;
    if (!own_) {
        if (Result<> named = TakeOwnName(); !named) return named;
    }
#ifdef _WIN32
    return ReplaceWhole(PathOf(*own_), text);
#else
    return ReplaceWhole(opened_, *own_, PathOf(*own_), text);
#endif
}

void RecoveryFolder::Remove() {
    if (!own_) return;
#ifdef _WIN32
    RemoveFile(PathOf(*own_));
    RemoveFile(PathOf(*own_ + kSaveSuffix));  // of a write cut short
#else
    RemoveAt(opened_, *own_);
    RemoveAt(opened_, *own_ + kSaveSuffix);
#endif
}

// Nothing is looked for before the folder is known to be the user's own; a folder not made yet
// holds nothing.
std::vector<LeftBehind> RecoveryFolder::LeftBehindFiles() {
    std::vector<LeftBehind> found;
    if (!SetUp(false)) return found;
#ifdef _WIN32
    const std::string& listed = *folder_;
    const auto isRegular = [this](const std::string& name) { return IsRegularAt(PathOf(name)); };
    const auto removeIfUnheld = [this](const std::string& name) { RemoveIfUnheld(PathOf(name)); };
#else
    const Handle listed = opened_;
    const auto isRegular = [this](const std::string& name) { return IsRegularAt(opened_, name); };
    const auto removeIfUnheld = [this](const std::string& name) { RemoveIfUnheld(opened_, name); };
#endif
    // A lock file without its recovery file, as an editor killed after a save leaves it, guards
    // nothing: it goes, unless a running editor holds it.
    for (const Entry& lock : Listed(listed, kLockSuffix))
        if (!isRegular(Stem(lock.name, kLockSuffix) + kRecoverySuffix)) removeIfUnheld(lock.name);
    for (const Entry& file : Listed(listed, kRecoverySuffix))
        if (file.name != own_ && !held_.contains(file.name)) found.push_back({PathOf(file.name), file.modified});
    std::stable_sort(found.begin(), found.end(),
                     [](const LeftBehind& a, const LeftBehind& b) { return a.modified > b.modified; });
    return found;
}

bool RecoveryFolder::Take(const LeftBehind& file) {
    const std::string name = NameOf(file);
    if (opened_ == kNone || name == own_ || held_.contains(name)) return false;
#ifdef _WIN32
    const Handle lock = TakeLock(PathOf(LockNameOf(name)), false);
    const bool there = IsRegularAt(file.path);
#else
    const Handle lock = TakeLock(opened_, LockNameOf(name), false);
    const bool there = IsRegularAt(opened_, name);
#endif
    if (lock == kNone) return false;  // its editor still runs
    held_[name] = lock;
    if (there) return true;
    Forget(name);  // gone since it was listed: the lock file just made guards nothing
    return false;
}

Result<std::string> RecoveryFolder::Read(const LeftBehind& file, std::size_t limit) {
#ifdef _WIN32
    return ReadStart(file.path, limit);
#else
    return ReadStart(opened_, NameOf(file), file.path, limit);
#endif
}

// The lock goes last, so that no editor takes the recovery file while it is on its way out.
void RecoveryFolder::Forget(const std::string& name) {
    const auto held = held_.find(name);
    if (held == held_.end()) return;
#ifdef _WIN32
    LetGo(held->second);
    RemoveFile(PathOf(LockNameOf(name)));
#else
    RemoveAt(opened_, LockNameOf(name));
    LetGo(held->second);
#endif
    held_.erase(held);
}

void RecoveryFolder::Discard(const LeftBehind& file) {
    const std::string name = NameOf(file);
    if (!held_.contains(name)) return;
#ifdef _WIN32
    RemoveFile(file.path);
    RemoveFile(file.path + kSaveSuffix);
#else
    RemoveAt(opened_, name);
    RemoveAt(opened_, name + kSaveSuffix);
#endif
    Forget(name);
}

Result<std::string> RecoveryFolder::SetAside(const LeftBehind& file) {
    const std::string name = NameOf(file), aside = name + kSetAsideSuffix;
#ifdef _WIN32
    DWORD error = ERROR_SUCCESS;
    const bool renamed = Rename(file.path, PathOf(aside), error);
#else
    const bool renamed = renameat(opened_, name.c_str(), opened_, aside.c_str()) == 0;
    const int error = errno;
#endif
    if (!renamed) {
        Release(file);
        return Failed(file.path, error);
    }
    Forget(name);
    return PathOf(aside);
}

// The lock file goes too: a lock beside a file left behind guards nothing once let go, and the
// next editor to take the file makes one anew.
void RecoveryFolder::Release(const LeftBehind& file) { Forget(NameOf(file)); }

}  // namespace kivo
