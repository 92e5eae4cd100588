#pragma once
// The commands over the level being edited as a whole: New, Open, the saves that name its file,
// and the question before changes not saved are dropped.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FileReader.h"
#include "LevelEditor.h"
#include "LevelReader.h"
#include "PathParts.h"
#include "PathStyle.h"
#include "TextFile.h"
#include "Toolkit.h"

namespace kivo {

// The level being edited and where it lives on disk.
struct EditedLevel {
    LevelEditor editor;
    std::string path;    // the file last opened or saved; empty after start-up and New
    std::string folder;  // the folder of the last file opened or saved, kept by New; empty until then
};

// Anything much larger than a level text is not one, and is not read whole.
inline constexpr std::size_t kLevelFileLimit = kLevelTextLimit;

inline constexpr const char* kDiscardQuestion = "Discard the changes to this level?";
inline constexpr const char* kOpenErrorTitle = "Open Error";

// The title as the user reads it: "KIVO alpha", or "lvl.x - KIVO alpha" once the level has a file,
// with "*" after the name (or after the whole title) while there are changes not saved. The file
// name is shown as it is but for control characters, each shown as U+FFFD so that none breaks
// the title's line.
std::string WindowTitle(const EditedLevel& level, PathStyle style);

// True when the level's changes may be dropped: there are none, or the user answered Yes.
bool MayDiscardChanges(const LevelEditor& editor, Toolkit& toolkit);

// New: the initial level, once the changes may be dropped. What changed, or nothing when cancelled.
std::optional<Changed> NewLevel(EditedLevel& level, Toolkit& toolkit);

// Open: once the changes may be dropped, the file chosen in the system's dialog, which starts in
// the folder of the last file opened or saved (at first the program's folder). What changed, or
// nothing when cancelled or refused.
std::optional<Changed> OpenLevel(EditedLevel& level, Toolkit& toolkit, FileReader& reader, PathStyle style);

// Reads the file as a level, asking nothing first. A file that cannot be read or is not a level is
// refused with an "Open Error" box naming the file, where in it and what is wrong; the level is
// then left exactly as it was.
std::optional<Changed> OpenLevelFile(EditedLevel& level, const std::string& path, Toolkit& toolkit, FileReader& reader,
                                     PathStyle style);

// The save commands; a file written is the level's file from then on and holds no changes. True
// when the file was written.
bool SaveLevelToPsp(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style);
bool SaveLevelToDisk(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style);
// Save: the level's own file again, or Save As when it has none yet.
bool SaveLevel(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style);
// Save As: the file chosen in the system's save dialog, which starts in the folder of the last file
// opened or saved (at first the program's folder) with the level's file name, or "lvl.x" for a
// level without one. Cancel writes nothing and changes nothing.
bool SaveLevelAs(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style);

inline constexpr const char* kSaveAsTitle = "Save Level As";

// Files dropped on the editor: one is opened as Open opens it, after the question before changes
// are dropped; several are refused with an "Open Error" box, and nothing is asked or read.
std::optional<Changed> OpenDroppedFiles(EditedLevel& level, const std::vector<std::string>& paths, Toolkit& toolkit,
                                        FileReader& reader, PathStyle style);

}  // namespace kivo
