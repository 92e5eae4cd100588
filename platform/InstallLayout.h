#pragma once
// Where the program's own files lie, found from the program's folder alone, so that any prefix
// chosen at install time works. A portable program (the build tree, the unpacked Windows zip) has
// its pictures in Pic beside itself and saves beside itself. An installed one saves into a folder
// of the user's, since the program's folder is not the place for the user's files: on Linux
// (PREFIX/bin/kivo) its pictures are in PREFIX/share/kivo/Pic; on Windows the installer lays the
// zip's files with installed.txt beside kivo.exe.

#include <string>

#include "app/Failure.h"

namespace kivo {

// Installed: on Windows, a file installed.txt beside the program; elsewhere no Pic beside the
// program, and a Pic in share/kivo beside the program's folder.
bool IsInstalled(const std::string& programFolder);

// The folder whose Pic holds the tile pictures: the program's own, or PREFIX/share/kivo for a
// program installed on Linux. A folder with neither is the program's own, whose missing pictures the
// built-in ones stand in for; an empty folder stays empty.
std::string PictureHome(const std::string& programFolder);

// The user's own folder for the levels an installed KIVO saves: $XDG_DATA_HOME/kivo, by default
// ~/.local/share/kivo; on Windows KIVO in the user's Documents folder (FOLDERID_Documents, which
// the user may have moved), as Windows programs keep the user's documents. Not made here.
Result<std::string> UserDataFolder();

// Where Save to Disk writes and the file dialogs first start: the program's folder, or the user's
// data folder for an installed program, made with any missing folder above it (mode 0700 on
// POSIX systems) when missing. A failure names the folder that could not be made.
Result<std::string> LevelFolderOf(const std::string& programFolder);

}  // namespace kivo
