// The recovery folder's calls on Windows: every name is taken by its whole path, and the folder's
// handle keeps the folder itself in place.

#include <aclapi.h>
#include <windows.h>

#include <cstdlib>
#include <optional>

#include "platform/RecoveryFolderCalls.h"
#include "platform/SaveFileSystem.h"
#include "platform/SystemText.h"

namespace kivo {

Result<std::string> StateFolder() {
    // The environment's value is the system's known folder, and lets tests choose another.
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == L'\0') return Failure{"", "LOCALAPPDATA is not set, so there is no state folder"};
    return Narrow(local) + "\\KIVO";
}

namespace recovery {

const Handle kNone = INVALID_HANDLE_VALUE;
const char kSeparator = '\\';

namespace {

constexpr const char* kOthersWrite = "the folder can be written by other users";
constexpr const char* kNotRegular = "not a regular file";

std::string Reason(DWORD error) { return SystemMessage(error); }
Failure Failed(const std::string& path, DWORD error = GetLastError()) { return {path, Reason(error)}; }

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }  // a link itself, not its file

// A link or a junction is a reparse point: opened as itself, never followed.
constexpr DWORD kAsItself = FILE_FLAG_OPEN_REPARSE_POINT;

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

}  // namespace

bool FolderExists(const std::string& folder) { return Exists(folder); }

Result<> MakeFolder(const std::string& folder) {
    if (CreateDirectoryW(Wide(folder).c_str(), nullptr)) return {};
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return Failed(folder, error);
}

// Shared for reading and writing but not for deleting: while the editor runs, the folder it
// checked cannot be renamed, removed or replaced by a link.
Result<Handle> OpenOwnFolder(const std::string& path) {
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

std::vector<Entry> Listed(Handle, const std::string& folderPath, const std::string& suffix) {
    std::vector<Entry> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(Wide(folderPath + "\\*" + suffix).c_str(), &entry);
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

bool ExistsAt(const InFolder& at) { return Exists(at.path); }
bool IsRegularAt(const InFolder& at) {
    const DWORD attributes = GetFileAttributesW(Wide(at.path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}
bool IsLinkAt(const InFolder& at) {
    const DWORD attributes = GetFileAttributesW(Wide(at.path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
void RemoveAt(const InFolder& at) { RemoveFile(at.path); }

// A handle shared with no one: while it is open, no other editor can open the file at all.
LockTaken TakeLock(const InFolder& lockFile, bool fresh) {
    const HANDLE lock = CreateFileW(Wide(lockFile.path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    fresh ? CREATE_NEW : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | kAsItself, nullptr);
    if (lock != INVALID_HANDLE_VALUE) return {lock, false, {}};
    const DWORD error = GetLastError();
    // The name is another editor's, rather than refused for a reason of the system.
    const bool byAnother =
        error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_SHARING_VIOLATION;
    return {kNone, byAnother, byAnother ? std::string() : Reason(error)};
}

void LetGo(Handle handle) { CloseHandle(handle); }

// A file held open shared with no one cannot be removed: the lock goes first.
void RemoveLock(Handle lock, const InFolder& lockFile) {
    LetGo(lock);
    RemoveFile(lockFile.path);
}

void LetGoOwnLock(Handle lock, const InFolder& lockFile, const InFolder& recovery) {
    LetGo(lock);
    if (!Exists(recovery.path)) RemoveFile(lockFile.path);
}

// Opened shared with no one, it is held by no editor; it goes when this handle closes.
void RemoveIfUnheld(const InFolder& lockFile) {
    const HANDLE file = CreateFileW(Wide(lockFile.path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE | kAsItself, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// A new file of its own beside the name, renamed over it: MoveFileEx replaces a link rather than
// the file it leads to, and refuses a folder.
Result<> ReplaceWhole(const InFolder& at, const std::string& text) {
    const std::string& path = at.path;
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

Result<std::string> ReadStart(const InFolder& at, std::size_t limit) {
    const std::string& path = at.path;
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

Result<> Rename(const InFolder& from, const InFolder& to) {
    if (MoveFileExW(Wide(from.path).c_str(), Wide(to.path).c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
    return Failed(from.path);
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

}  // namespace recovery
}  // namespace kivo
