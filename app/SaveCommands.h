#pragma once
// Where the saves write (the PSP's memory stick, "Created Levels" beside the program or in the
// user's folder) and the one writer of level and picture files that EditedLevel's saves go through.

#include <optional>
#include <string>

#include "app/FileSystem.h"
#include "app/MemoryStick.h"
#include "app/Toolkit.h"
#include "model/LevelGrid.h"
#include "model/PathStyle.h"

namespace kivo {

// The game's level file below the memory stick: on Windows the answer is the drive letter, on
// other systems the folder the stick is mounted on. The answer is used exactly as typed.
std::string PspLevelPath(const std::string& answer, PathStyle style);
// The same, where each of the game's folders that is there below the answer (as `folders` lists
// them) keeps the letter case it has there; on Windows, which does not tell cases apart, as above.
std::string PspLevelPath(const std::string& answer, PathStyle style, const FolderLister& folders);
std::string DiskLevelPath(const std::string& programFolder, PathStyle style);

// Where Save to PSP and Save to Disk write, or nothing once the user was told why there is no such
// file: the PSP's asks for the drive, offering the memory stick found among the drives or else the
// hint, and warns about the "lvl5" folder; the disk's is "Created Levels" in the toolkit's level
// folder (the program's own, or the user's for an installed program).
std::optional<std::string> AskPspLevelPath(Toolkit& toolkit, PathStyle style, const Drives& drives = {});
std::optional<std::string> FindDiskLevelPath(Toolkit& toolkit, PathStyle style);

// Writes the level to the file at path; a failure is reported in a "Save Error" box. True when
// written.
bool SaveToFile(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, const std::string& path);
// Writes a picture's bytes to the file at path as a level is written; a failure is reported in a
// "Save Error" box. True when written (Commands.AFailedPictureSaysWhereAndWhy).
bool SavePictureFile(const std::string& png, Toolkit& toolkit, FileSystem& files, const std::string& path);

}  // namespace kivo
