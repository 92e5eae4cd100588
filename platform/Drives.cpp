/*
 * Gathers the places where a drive may be mounted and lists the folders inside a folder, with one
 * implementation for Windows and one for other systems. SystemDrives hands the two functions out
 * together, and neither keeps anything between calls. Outside Windows the mount list itself uses
 * FolderNames, to look into the user's media folders after the mount table has been read.
 */
#include "platform/Drives.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/SystemText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#if __has_include(<mntent.h>)
#include <mntent.h>
// Where the header is absent the name stays undefined, which #if reads as 0, and MountsIn goes by
// the media folders alone.
#define KIVO_HAVE_MNTENT 1
#endif
#endif

namespace kivo {

#ifdef _WIN32

namespace {
std::vector<Mount> DriveLetters() {
    std::vector<Mount> drives;
    // Bit 0 stands for A, so a mask of 0xC gives "C" with root "C:\" and "D" with root "D:\". A
    // failed call returns 0 and the list is empty.
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (letters & (DWORD{1} << i)) {
            const std::string letter(1, static_cast<char>('A' + i));
            drives.push_back({letter, letter + ":\\"});
        }
    return drives;
}
}  // namespace

// An empty card reader or a drive without its disk answers with an error rather than a box that
// asks for the disk.
Result<std::vector<std::string>> FolderNames(const std::string& folder) {
    DWORD previous = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    std::wstring pattern = Wide(folder);
    // Without the separator "E:" would become "E:*", which searches the current folder of that
    // drive instead of its root.
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // Read before the error mode is put back, since a later system call may overwrite it.
        const DWORD error = GetLastError();
        SetThreadErrorMode(previous, nullptr);
        return Failure{folder, SystemMessage(error)};
    }
    std::vector<std::string> names;
    do {
        const std::wstring_view name = found.cFileName;
        // The search limit above is only a hint that a file system may ignore, so plain files
        // still have to be dropped here.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..")
            names.push_back(Narrow(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    SetThreadErrorMode(previous, nullptr);
    return names;
}

Drives SystemDrives() { return {DriveLetters, FolderNames}; }

#else

namespace {

// File systems of the system's own that no memory stick is, and automount points, which a look
// inside would mount.
constexpr std::array<std::string_view, 22> kSystemFileSystems{
    "proc",        "sysfs",    "devtmpfs",   "devpts", "cgroup",    "cgroup2",  "securityfs", "debugfs",
    "tracefs",     "mqueue",   "hugetlbfs",  "pstore", "bpf",       "configfs", "fusectl",    "autofs",
    "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",   "selinuxfs", "ramfs"};

// Where the system keeps its own file systems, which containers also cover with others (a tmpfs
// over /proc/kcore).
bool InSystemFolder(std::string_view folder) {
    // The character after the prefix must end the name: "/dev" and "/dev/shm" match, "/devices"
    // does not.
    for (const std::string_view system : {"/proc", "/sys", "/dev"})
        if (folder.starts_with(system) && (folder.size() == system.size() || folder[system.size()] == '/')) return true;
    return false;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string UserName() {
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr) return entry->pw_name;
    return {};
}

std::vector<Mount> SystemMounts() {
    const std::string user = UserName();
    std::vector<std::string> media;
    // With an empty name the paths would be "/media/" and "/run/media/", and each user's folder
    // there would pass for a drive.
    if (!user.empty()) media = {"/media/" + user, "/run/media/" + user};
    return MountsIn("/proc/self/mounts", media);
}

}  // namespace

std::vector<Mount> MountsIn(const std::string& table, const std::vector<std::string>& mediaFolders) {
    std::vector<Mount> mounts;
    const auto add = [&mounts](const std::string& folder) {
        // A stick mounted at /media/ann/STICK turns up in the table and again in the media folder;
        // the first entry keeps its place.
        if (std::none_of(mounts.begin(), mounts.end(), [&](const Mount& m) { return m.root == folder; }))
            mounts.push_back({folder, folder});
    };
#if KIVO_HAVE_MNTENT
    if (FILE* file = setmntent(table.c_str(), "r")) {
        mntent entry{};
        std::array<char, 4096> buffer{};
        // The entry's strings point into the buffer and last only until the next call, so add must
        // copy them. Escapes such as \040 for a space arrive already decoded.
        while (getmntent_r(file, &entry, buffer.data(), static_cast<int>(buffer.size())) != nullptr) {
            const std::string_view type = entry.mnt_type;
            if (std::find(kSystemFileSystems.begin(), kSystemFileSystems.end(), type) == kSystemFileSystems.end() &&
                !InSystemFolder(entry.mnt_dir))
                add(entry.mnt_dir);
        }
        endmntent(file);
    }
#else
    (void)table;
#endif
    for (const std::string& media : mediaFolders)
        if (const Result<std::vector<std::string>> names = FolderNames(media)) {
            std::vector<std::string> sorted = *names;
            // The system lists a folder in no set order; sorting keeps the result the same from
            // one search to the next.
            std::sort(sorted.begin(), sorted.end());
            for (const std::string& name : sorted) add(Joined(media, name));
        }
    return mounts;
}

Result<std::vector<std::string>> FolderNames(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return Failure{folder, SystemMessage(errno)};
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Only links and entries of unknown type cost a stat, which follows a link to its target.
        if (entry->d_type == DT_DIR ||
            ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && IsFolder(Joined(folder, name))))
            names.push_back(name);
    }
    closedir(listing);
    return names;
}

Drives SystemDrives() { return {SystemMounts, FolderNames}; }

#endif

}  // namespace kivo
