#include "LevelCommands.h"

#include <variant>

#include "ElideText.h"
#include "LevelReader.h"
#include "SaveCommands.h"

namespace kivo {

namespace {

constexpr const char* kTitle = "KIVO alpha";
constexpr const char* kNewFileName = "lvl.x";
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The name with every control character (C0, DEL, C1) and the two Unicode line and paragraph
// separators replaced; other bytes, valid UTF-8 or not, are left to the window to show.
std::string WithoutControls(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        const auto third = i + 2 < name.size() ? static_cast<unsigned char>(name[i + 2]) : 0;
        if (byte < 0x20 || byte == 0x7f) {
            shown += kReplacement;
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            shown += kReplacement;
            ++i;
        } else if (byte == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9)) {
            shown += kReplacement;
            i += 2;
        } else {
            shown += name[i];
        }
    }
    return shown;
}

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

// Where the file dialogs start: the folder of the last file opened or saved, at first the one
// Save to Disk writes into.
std::string StartFolder(const EditedLevel& level, Toolkit& toolkit) {
    if (!level.folder.empty()) return level.folder;
    const Result<std::string> folder = toolkit.LevelFolder();
    return folder ? *folder : std::string();
}

void TakeFile(EditedLevel& level, const std::string& path, PathStyle style) {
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
    const char* mark = level.editor.Modified() ? "*" : "";
    if (level.path.empty()) return std::string(kTitle) + mark;
    return WithoutControls(FileNameOf(level.path, style)) + mark + " - " + kTitle;
}

bool MayDiscardChanges(const LevelEditor& editor, Toolkit& toolkit) {
    return !editor.Modified() || toolkit.YesNoBox(kDiscardQuestion);
}

std::optional<Changed> NewLevel(EditedLevel& level, Toolkit& toolkit) {
    if (!MayDiscardChanges(level.editor, toolkit)) return std::nullopt;
    level.path.clear();
    return level.editor.Reset();
}

std::optional<Changed> OpenLevel(EditedLevel& level, Toolkit& toolkit, FileReader& reader, PathStyle style) {
    if (!MayDiscardChanges(level.editor, toolkit)) return std::nullopt;
    const std::optional<std::string> path = toolkit.OpenFileBox(StartFolder(level, toolkit));
    if (!path) return std::nullopt;
    return OpenLevelFile(level, *path, toolkit, reader, style);
}

std::optional<Changed> OpenDroppedFiles(EditedLevel& level, const std::vector<std::string>& paths, Toolkit& toolkit,
                                        FileReader& reader, PathStyle style) {
    if (paths.size() != 1) {
        toolkit.MsgBox(
            "Drop one level file at a time to open it; " + std::to_string(paths.size()) + " files were dropped.",
            kOpenErrorTitle);
        return std::nullopt;
    }
    if (!MayDiscardChanges(level.editor, toolkit)) return std::nullopt;
    return OpenLevelFile(level, paths.front(), toolkit, reader, style);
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

bool SaveLevel(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    if (level.path.empty()) return SaveLevelAs(level, toolkit, files, style);
    return KeepSaved(level, SaveToFile(level.editor.Grid(), toolkit, files, level.path), style);
}

bool SaveLevelAs(EditedLevel& level, Toolkit& toolkit, FileSystem& files, PathStyle style) {
    const std::string name = level.path.empty() ? kNewFileName : FileNameOf(level.path, style);
    const std::optional<std::string> path = toolkit.SaveFileBox(kSaveAsTitle, StartFolder(level, toolkit), name);
    if (!path) return false;
    return KeepSaved(level, SaveToFile(level.editor.Grid(), toolkit, files, *path), style);
}

}  // namespace kivo
