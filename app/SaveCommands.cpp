#include "SaveCommands.h"

#include "LevelText.h"

namespace kivo {

namespace {

constexpr const char* kSaveErrorTitle = "Save Error";
constexpr const char* kDriveHint = "Just enter the letter of the drive. Not x:\\ , where x is the drive letter.";

std::string LevelFolderTail(PathStyle style) {
    const char sep = Separator(style);
    std::string tail;
    for (const char* part : {"PSP", "Game", "luaplayer", "Applications", "pellmar", "levels", "lvl5", "lvl.x"})
        (tail += sep) += part;
    return tail;
}

// A failed save is reported and the editor goes on; the earlier file at the path stays whole.
void WriteLevelFile(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, const std::string& path) {
    try {
        const auto file = files.CreateTextFile(path);
        WriteLevelText(grid, *file);
        file->Close();
    } catch (const FileError& error) {
        toolkit.MsgBox(std::string("The level could not be saved to ") + error.what(), kSaveErrorTitle);
    }
}

}  // namespace

std::string PspLevelPath(const std::string& answer, PathStyle style) {
    return answer + (style == PathStyle::Windows ? ":" : "") + LevelFolderTail(style);
}

std::string DiskLevelPath(const std::string& programFolder, PathStyle style) {
    return programFolder + Separator(style) + "Created Levels";
}

void SaveToPsp(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    const std::string answer =
        toolkit.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", kDriveHint);
    if (answer.empty() || answer == kDriveHint) {
        toolkit.MsgBox("Error! You did not specify the drive letter of the psp.", kSaveErrorTitle);
        return;
    }
    toolkit.MsgBox(
        "Note: Before saveing this file, you MUST create a new folder named: lvl5 , in the folder: levels , "
        "otherwise you get an error.",
        "Note!");
    WriteLevelFile(grid, toolkit, files, PspLevelPath(answer, style));
}

void SaveToDisk(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    WriteLevelFile(grid, toolkit, files, DiskLevelPath(toolkit.ProgramFolder(), style));
}

}  // namespace kivo
