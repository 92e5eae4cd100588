#include "LevelCommands.h"

#include <variant>

#include "ElideText.h"
#include "LevelReader.h"
#include "SaveCommands.h"

namespace kivo {

namespace {

constexpr const char* kTitle = "KIVO alpha";

std::size_t LastSeparator(const std::string& path, PathStyle style) {
    return path.find_last_of(style == PathStyle::Windows ? "\\/" : "/");
}

// "where" is empty, or the line and column the text first goes wrong at.
void ShowOpenError(Toolkit& toolkit, const std::string& path, const std::string& where, const std::string& reason) {
    const auto text = [&](const std::string& shownPath) {
        return "The level could not be opened from \"" + shownPath + "\"" + where + ": " + reason;
    };
    const std::string whole = text(path), shown = text(ElideMiddle(path, kShownPathLength));
    MsgBoxShortened(toolkit, shown, whole, kOpenErrorTitle);
}

void TakeFile(EditedLevel& level, const std::string& path, PathStyle style) {
    level.recovered = false;
    level.path = path;
    level.folder = FolderOf(path, style);
}

// A file written is the level's file from then on, and holds all its changes.
bool KeepSaved(EditedLevel& level, const std::optional<std::string>& saved, PathStyle style) {
    if (!saved) return false;
    TakeFile(level, *saved, style);
    level.editor.MarkSaved();
    return true;
}

}  // namespace

std::string FileNameOf(const std::string& path, PathStyle style) {
    const std::size_t separator = LastSeparator(path, style);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string FolderOf(const std::string& path, PathStyle style) {
    const std::size_t separator = LastSeparator(path, style);
    if (separator == std::string::npos) return {};
    // The root keeps its separator: "/", and "C:\" rather than "C:", the drive's current folder.
    const bool root = separator == 0 || (style == PathStyle::Windows && separator == 2 && path[1] == ':');
    return path.substr(0, root ? separator + 1 : separator);
}

std::string WindowTitle(const EditedLevel& level, PathStyle style) {
    if (level.path.empty()) return level.recovered ? std::string(kTitle) + "[*]" : kTitle;
    return FileNameOf(level.path, style) + "[*] - " + kTitle;
}

bool MayDiscardChanges(const LevelEditor& editor, Toolkit& toolkit) {
    return !editor.Modified() || toolkit.YesNoBox(kDiscardQuestion);
}

std::optional<Changed> NewLevel(EditedLevel& level, Toolkit& toolkit) {
    if (!MayDiscardChanges(level.editor, toolkit)) return std::nullopt;
    level.path.clear();
    level.recovered = false;
    return level.editor.Reset();
}

std::optional<Changed> OpenLevel(EditedLevel& level, Toolkit& toolkit, FileReader& reader, PathStyle style) {
    if (!MayDiscardChanges(level.editor, toolkit)) return std::nullopt;
    const std::optional<std::string> path =
        toolkit.OpenFileBox(level.folder.empty() ? toolkit.ProgramFolder().path.value_or(std::string()) : level.folder);
    if (!path) return std::nullopt;
    return OpenLevelFile(level, *path, toolkit, reader, style);
}

std::optional<Changed> OpenLevelFile(EditedLevel& level, const std::string& path, Toolkit& toolkit, FileReader& reader,
                                     PathStyle style) {
    std::string reason;
    const std::optional<std::string> text = reader.Read(path, kLevelFileLimit, reason);
    if (!text) {
        ShowOpenError(toolkit, path, "", reason);
        return std::nullopt;
    }
    const auto read = ReadLevelText(*text);
    if (const auto* error = std::get_if<ReadError>(&read)) {
        ShowOpenError(toolkit, path,
                      ", line " + std::to_string(error->line) + ", column " + std::to_string(error->column),
                      error->what);
        return std::nullopt;
    }
    TakeFile(level, path, style);
    return level.editor.Load(std::get<LevelGrid>(read));
}

bool SaveLevelToPsp(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    return KeepSaved(level, SaveToPsp(level.editor.Grid(), toolkit, files, style), style);
}

bool SaveLevelToDisk(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    return KeepSaved(level, SaveToDisk(level.editor.Grid(), toolkit, files, style), style);
}

}  // namespace kivo
