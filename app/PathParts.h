#pragma once
// The parts of a path as the program names them, for the title, the dialogs' start and the save.

#include <string>

#include "model/PathStyle.h"

namespace kivo {

// The last part of a path, and the part before it; on Windows "/" separates too. A path without
// a separator has no folder: empty. The root keeps its separator ("/", "C:\"). Pinned by
// LevelPaths.FileNameAndFolderOnEachSystem.
std::string FileNameOf(const std::string& path, PathStyle style);
std::string FolderOf(const std::string& path, PathStyle style);

}  // namespace kivo
