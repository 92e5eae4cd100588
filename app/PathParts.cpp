#include "app/PathParts.h"

namespace kivo {

namespace {
std::size_t LastSeparator(const std::string& path, PathStyle style) {
    return path.find_last_of(style == PathStyle::Windows ? "\\/" : "/");
}
}  // namespace

std::string FileNameOf(const std::string& path, PathStyle style) {
    const std::size_t separator = LastSeparator(path, style);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FolderOf(const std::string& path, PathStyle style) {
    const std::size_t separator = LastSeparator(path, style);
    if (separator == std::string::npos) return {};
    // The root keeps its separator: "/", and "C:\" rather than "C:", the drive's current folder.
    const bool root = separator == 0 || (style == PathStyle::Windows && separator == 2 && path[1] == ':');
    return path.substr(0, root ? separator + 1 : separator);
}

}  // namespace kivo
