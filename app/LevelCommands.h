#pragma once
// The commands over the level being edited as a whole: New, Open, the saves that name its file,
// and the question before changes not saved are dropped.

#include <cstddef>
#include <optional>
#include <string>

#include "FileReader.h"
#include "LevelEditor.h"
#include "PathStyle.h"
#include "TextFile.h"
#include "Toolkit.h"

namespace kivo {

// The level being edited and where it lives on disk.
struct EditedLevel {
    LevelEditor editor;
    std::string path;        // the file last opened or saved; empty after start-up and New
    std::string folder;      // the folder of the last file opened or saved, kept by New; empty until then
    bool recovered = false;  // brought back at start-up, and not saved, made new or opened over since
};

// A level text is 534 bytes; anything much larger is not one, and is not read whole.
inline constexpr std::size_t kLevelFileLimit = std::size_t{64} * 1024;

inline constexpr const char* kDiscardQuestion = "Discard the changes to this level?";
inline constexpr const char* kOpenErrorTitle = "Open Error";

// The last part of a path, and the part before it. On Windows "/" separates too.
std::string FileNameOf(const std::string& path, PathStyle style);
std::string FolderOf(const std::string& path, PathStyle style);

// "KIVO alpha", or "lvl.x[*] - KIVO alpha" once the level has a file; the window shows its mark
// for changes not saved in place of "[*]". A level brought back without a file is "KIVO alpha[*]",
// so that its mark tells it holds changes not saved.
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

}  // namespace kivo
