#pragma once
// Which separator the program's paths use. Windows paths are built with "\" exactly as the game's
// folders are named there; other systems use "/", with the same folder and file names.

namespace kivo {

enum class PathStyle { Windows, Posix };

constexpr char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

}  // namespace kivo
