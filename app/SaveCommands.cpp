#include "SaveCommands.h"

#include "ElideText.h"
#include "LevelText.h"

namespace kivo {

namespace {

constexpr const char* kSaveErrorTitle = "Save Error";
constexpr const char* kDiskFileName = "Created Levels";
constexpr const char* kNoProgramFolder = "the program's folder cannot be found: ";
constexpr const char* kDriveHint = "Just enter the letter of the drive. Not x:\\ , where x is the drive letter.";

std::string LevelFolderTail(PathStyle style) {
    const char sep = Separator(style);
    std::string tail;
    for (const char* part : {"PSP", "Game", "luaplayer", "Applications", "pellmar", "levels", "lvl5", "lvl.x"})
        (tail += sep) += part;
    return tail;
}

// A reason is shortened in the box's text too, as a path is.
constexpr std::size_t kShownReasonLength = 240;

std::string SaveErrorText(const std::string& path, const std::string& reason) {
    return "The level could not be saved to \"" + path + "\": " + reason;
}

void ReportSaveError(Toolkit& toolkit, const std::string& path, const std::string& reason) {
    const std::string whole = SaveErrorText(path, reason);
    const std::string shown =
        SaveErrorText(ElideMiddle(path, kShownPathLength), ElideMiddle(reason, kShownReasonLength));
    MsgBoxShortened(toolkit, shown, whole, kSaveErrorTitle);
}

Result<> WriteLevelFile(const LevelGrid& grid, FileSystem& files, const std::string& path) {
    const Result<std::unique_ptr<TextFile>> file = files.CreateTextFile(path);
    if (!file) return file.Error();
    WriteLevelText(grid, **file);
    return (*file)->Close();
}

}  // namespace

// A failed save is reported and the editor goes on; the earlier file at the path stays whole.
std::optional<std::string> SaveToFile(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files,
                                      const std::string& path) {
    const Result<> written = WriteLevelFile(grid, files, path);
    if (!written) {
        ReportSaveError(toolkit, written.Error().path, written.Error().reason);
        return std::nullopt;
    }
    return path;
}

std::string PspLevelPath(const std::string& answer, PathStyle style) {
    return answer + (style == PathStyle::Windows ? ":" : "") + LevelFolderTail(style);
}

std::string DiskLevelPath(const std::string& programFolder, PathStyle style) {
    return programFolder + Separator(style) + kDiskFileName;
}

std::optional<std::string> AskPspLevelPath(Toolkit& toolkit, PathStyle style) {
    const std::string answer =
        toolkit.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", kDriveHint);
    if (answer.empty() || answer == kDriveHint) {
        toolkit.MsgBox("Error! You did not specify the drive letter of the psp.", kSaveErrorTitle);
        return std::nullopt;
    }
    toolkit.MsgBox(
        "Note: Before saveing this file, you MUST create a new folder named: lvl5 , in the folder: levels , "
        "otherwise you get an error.",
        "Note!");
    return PspLevelPath(answer, style);
}

std::optional<std::string> FindDiskLevelPath(Toolkit& toolkit, PathStyle style) {
    const Result<std::string> folder = toolkit.ProgramFolder();
    // Without the folder there is no file beside the program, and none is written anywhere else.
    if (!folder) {
        ReportSaveError(toolkit, kDiskFileName, kNoProgramFolder + folder.Error().reason);
        return std::nullopt;
    }
    return DiskLevelPath(*folder, style);
}

std::optional<std::string> SaveToPsp(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    const std::optional<std::string> path = AskPspLevelPath(toolkit, style);
    return path ? SaveToFile(grid, toolkit, files, *path) : std::nullopt;
}

std::optional<std::string> SaveToDisk(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    const std::optional<std::string> path = FindDiskLevelPath(toolkit, style);
    return path ? SaveToFile(grid, toolkit, files, *path) : std::nullopt;
}

}  // namespace kivo
