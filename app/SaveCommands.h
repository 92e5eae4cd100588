#pragma once
// The commands that save the level: onto the PSP's memory stick, beside the program, or to a
// file of the user's choice, all through one writer.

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

// Asks for the drive, warns about the "lvl5" folder and writes the level there (SaveToPspAnswers,
// Drives/MountTables). The path written, or nothing when no file was written (no drive given, or
// the save failed and said so).
std::optional<std::string> SaveToPsp(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style,
                                     const Drives& drives = {});
// Writes the level to "Created Levels" in the toolkit's level folder without asking anything. The path
// written, or nothing when the save failed and said so.
std::optional<std::string> SaveToDisk(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style);
// Writes the level to the file at path, as the two saves above do. The path, or nothing when the
// save failed and said so.
std::optional<std::string> SaveToFile(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files,
                                      const std::string& path);
// Writes a picture's bytes to the file at path as a level is written; a failure is reported in a
// "Save Error" box. True when written (Commands.AFailedPictureSaysWhereAndWhy).
bool SavePictureFile(const std::string& png, Toolkit& toolkit, FileSystem& files, const std::string& path);

}  // namespace kivo
