#include "platform/InstallLayout.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/NativePathStyle.h"

#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <sys/stat.h>
#endif

namespace kivo {

namespace {

constexpr char kSeparator = Separator(kNativePathStyle);

#ifdef _WIN32
// Paths are UTF-8 throughout the program; the file system's calls take them as wide text.
std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(NativePath(path), error);
}

// Empty when made; else the system's reason.
std::string MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directory(NativePath(path), error);
    return error ? error.message() : std::string();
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

}  // namespace

bool IsInstalled(const std::string& programFolder) {
    if (programFolder.empty() || IsFolder(PicIn(programFolder))) return false;
    const std::string share = ShareFolderBeside(programFolder);
    return !share.empty() && IsFolder(PicIn(share));
}

std::string PictureHome(const std::string& programFolder) {
    return IsInstalled(programFolder) ? ShareFolderBeside(programFolder) : programFolder;
}

Result<std::string> UserDataFolder() {
#ifdef _WIN32
    const std::string local = Variable("LOCALAPPDATA");
    if (local.empty()) return Failure{{}, "LOCALAPPDATA is not set"};
    return local + "\\KIVO";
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
    // Each missing folder on the way is made, the last one too.
    const std::string& path = *folder;
    for (std::size_t at = path.find_first_of("\\/", 1);; at = path.find_first_of("\\/", at + 1)) {
        const std::string above = at == std::string::npos ? path : path.substr(0, at);
        if (!above.empty() && above.back() != ':' && !IsFolder(above)) {
            if (const std::string reason = MakeFolder(above); !reason.empty())
                return Failure{path, "the folder \"" + above + "\" cannot be made: " + reason};
        }
        if (at == std::string::npos) break;
    }
    return folder;
}

}  // namespace kivo
