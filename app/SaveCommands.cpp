#include "app/SaveCommands.h"

#include "app/ElideText.h"
#include "app/MemoryStick.h"
#include "leveltext/LevelText.h"

namespace kivo {

namespace {

constexpr const char* kSaveErrorTitle = "Save Error";
constexpr const char* kDiskFileName = "Created Levels";
constexpr const char* kDriveHint = "Just enter the letter of the drive. Not x:\\ , where x is the drive letter.";

// The game's folders below the stick, then its level file.
const std::vector<std::string> kLevelFolders{"PSP", "Game", "luaplayer", "Applications", "pellmar", "levels", "lvl5"};
constexpr const char* kLevelFileName = "lvl.x";

std::string Tail(const std::vector<std::string>& folders, PathStyle style) {
    const char sep = Separator(style);
    std::string tail;
    for (const std::string& part : folders) (tail += sep) += part;
    return (tail += sep) += kLevelFileName;
}

// A reason is shortened in the box's text too, as a path is.
constexpr std::size_t kShownReasonLength = 240;

// `what` is what was being saved: "level" or "picture".
std::string SaveErrorText(const char* what, const std::string& path, const std::string& why) {
    return std::string("The ") + what + " could not be saved to \"" + path + "\": " + why;
}

void ReportSaveError(Toolkit& toolkit, const Failure& failure, const char* what = "level") {
    const std::string whole = SaveErrorText(what, failure.path, failure.reason);
    const std::string shown = SaveErrorText(what, ElideMiddle(failure.path, kShownPathLength),
                                            ElideMiddle(failure.reason, kShownReasonLength));
    MsgBoxShortened(toolkit, shown, whole, kSaveErrorTitle);
}

Result<> WriteLevelFile(const LevelGrid& grid, FileSystem& files, const std::string& path) {
    const Result<std::unique_ptr<TextFile>> file = files.CreateTextFile(path);
    if (!file) return file.Error();
    WriteLevelText(grid, **file);
    return (*file)->Commit();
}

// The bytes go as they are: the file's writes add nothing but what they are given.
Result<> WritePictureFile(const std::string& png, FileSystem& files, const std::string& path) {
    const Result<std::unique_ptr<TextFile>> file = files.CreateTextFile(path);
    if (!file) return file.Error();
    (*file)->write(png);
    return (*file)->Commit();
}

}  // namespace

// A failed save is reported and the editor goes on; the earlier file at the path stays whole.
bool SaveToFile(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, const std::string& path) {
    const Result<> written = WriteLevelFile(grid, files, path);
    if (!written) ReportSaveError(toolkit, written.Error());
    return written.Ok();
}

bool SavePictureFile(const std::string& png, Toolkit& toolkit, FileSystem& files, const std::string& path) {
    const Result<> written = WritePictureFile(png, files, path);
    if (!written) ReportSaveError(toolkit, written.Error(), "picture");
    return written.Ok();
}

std::string PspLevelPath(const std::string& answer, PathStyle style) {
    return answer + (style == PathStyle::Windows ? ":" : "") + Tail(kLevelFolders, style);
}

// Where a system tells letter cases apart, a folder of the game's path that is on the stick already
// is written into as it is named there: a FAT stick mounted case-sensitively shows "PSP/GAME", and
// a second "PSP/Game" beside it would be a folder the PSP never reads.
std::string PspLevelPath(const std::string& answer, PathStyle style, const FolderLister& folders) {
    if (style == PathStyle::Windows || !folders) return PspLevelPath(answer, style);
    return answer + Tail(InExistingCase(folders, answer, kLevelFolders, Separator(style)), style);
}

std::string DiskLevelPath(const std::string& programFolder, PathStyle style) {
    return programFolder + Separator(style) + kDiskFileName;
}

std::optional<std::string> AskPspLevelPath(Toolkit& toolkit, PathStyle style, const Drives& drives) {
    // A memory stick found stands in the box in place of the hint; the answer counts as typed all the same.
    const std::string offered = FindMemoryStick(drives).value_or(kDriveHint);
    const std::string answer =
        toolkit.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", offered);
    if (answer.empty() || answer == kDriveHint) {
        toolkit.MsgBox("Error! You did not specify the drive letter of the psp.", kSaveErrorTitle);
        return std::nullopt;
    }
    toolkit.MsgBox(
        "Note: Before saveing this file, you MUST create a new folder named: lvl5 , in the folder: levels , "
        "otherwise you get an error.",
        "Note!");
    return PspLevelPath(answer, style, drives.folders);
}

std::optional<std::string> FindDiskLevelPath(Toolkit& toolkit, PathStyle style) {
    const Result<std::string> folder = toolkit.LevelFolder();
    // Without the folder there is no file to write, and none is written anywhere else.
    if (!folder) {
        const Failure& failure = folder.Error();
        ReportSaveError(toolkit,
                        {failure.path.empty() ? kDiskFileName : DiskLevelPath(failure.path, style), failure.reason});
        return std::nullopt;
    }
    return DiskLevelPath(*folder, style);
}

}  // namespace kivo
