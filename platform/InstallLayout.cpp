#include "platform/InstallLayout.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/NativePathStyle.h"

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/SystemText.h"
#else
#include <sys/stat.h>
#endif

namespace kivo {

namespace {

#ifdef _WIN32
// Paths are UTF-8 throughout the program; the file system's calls take them as wide text.
std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(NativePath(path), error);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(NativePath(path), error);
}

// The user's Documents folder, where the system keeps it now (the user may have moved it, to
// another drive or a server's share), whether or not it is there yet.
Result<std::string> DocumentsFolder() {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &path);
    std::optional<std::string> folder;
    if (SUCCEEDED(result)) folder = NarrowExactly(path);
    CoTaskMemFree(path);
    if (FAILED(result))
        return Failure{{},
                       "the system does not say where the Documents folder is: " +
                           SystemMessage(static_cast<SystemCode>(HRESULT_CODE(result)))};
    if (!folder || folder->empty()) return Failure{{}, "the Documents folder's name is not valid Unicode"};
    return Result<std::string>(std::move(*folder));
}

// Empty when made or there; else the system's reason, and for a file in the way the words a
// POSIX system gives.
std::string MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directory(NativePath(path), error);
    if (IsFolder(path)) return {};
    std::error_code ignored;
    if (std::filesystem::exists(NativePath(path), ignored)) return std::strerror(ENOTDIR);
    return error ? error.message() : "it is not there after it was made";
}
#else
bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only its owner may enter a folder made for the user's levels, as for any of the user's data.
std::string MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return {};
    const int error = errno;
    if (error == EEXIST) return IsFolder(path) ? std::string() : std::strerror(ENOTDIR);
    return std::strerror(error);
}
#endif

#ifndef _WIN32
constexpr char kSeparator = Separator(kNativePathStyle);

std::string PicIn(const std::string& folder) { return folder + kSeparator + "Pic"; }

// PREFIX/share/kivo for a program in PREFIX/bin, taken from the path's text: the program's folder
// is the system's own name for it, with no link left in it to follow back.
std::string ShareFolderBeside(const std::string& programFolder) {
    const std::size_t separator = programFolder.find_last_of(kNativePathStyle == PathStyle::Windows ? "\\/" : "/");
    if (separator == std::string::npos) return {};
    return programFolder.substr(0, separator) + kSeparator + "share" + kSeparator + "kivo";
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
#endif

}  // namespace

#ifdef _WIN32

// The zip and the installer lay the same files out the same way; only the installer adds its
// note, so the note is what tells an installed program from an unpacked one.
bool IsInstalled(const std::string& programFolder) {
    return !programFolder.empty() && IsFile(programFolder + "\\installed.txt");
}

std::string PictureHome(const std::string& programFolder) { return programFolder; }

#else

bool IsInstalled(const std::string& programFolder) {
    if (programFolder.empty() || IsFolder(PicIn(programFolder))) return false;
    const std::string share = ShareFolderBeside(programFolder);
    return !share.empty() && IsFolder(PicIn(share));
}

std::string PictureHome(const std::string& programFolder) {
    return IsInstalled(programFolder) ? ShareFolderBeside(programFolder) : programFolder;
}

#endif

Result<std::string> UserDataFolder() {
#ifdef _WIN32
    Result<std::string> documents = DocumentsFolder();
    if (!documents) return documents;
    const std::string& folder = *documents;
    return folder + (folder.back() == '\\' ? "" : "\\") + "KIVO";
#else
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const std::string data = Variable("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') return data + "/kivo";
    const std::string home = Variable("HOME");
    if (home.empty() || home.front() != '/') return Failure{{}, "neither XDG_DATA_HOME nor HOME names a folder"};
    return home + (home.back() == '/' ? "" : "/") + ".local/share/kivo";
#endif
}

Result<std::string> LevelFolderOf(const std::string& programFolder) {
    if (!IsInstalled(programFolder)) return programFolder;
    Result<std::string> folder = UserDataFolder();
    if (!folder) return folder;
    // Each missing folder on the way is made, the last one too: from the nearest folder that is
    // there (a drive's root, a server's share, the Documents folder) down.
    const std::string& path = *folder;
    std::vector<std::string> missing;
    for (std::string above = path; !above.empty() && !IsFolder(above);) {
        missing.push_back(above);
        const std::size_t at = above.find_last_of(kNativePathStyle == PathStyle::Windows ? "\\/" : "/");
        if (at == std::string::npos || at == 0) break;
        // Not down to a drive ("C:") or the start of a server's name ("\\\\server").
        if (kNativePathStyle == PathStyle::Windows && (above[at - 1] == ':' || above[at - 1] == '\\')) break;
        above.resize(at);
    }
    for (auto above = missing.rbegin(); above != missing.rend(); ++above) {
        if (const std::string reason = MakeFolder(*above); !reason.empty())
            return Failure{path, "the folder \"" + *above + "\" cannot be made: " + reason};
    }
    return folder;
}

}  // namespace kivo
