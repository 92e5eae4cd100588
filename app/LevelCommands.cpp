/*
 * Carries out the commands that replace or save the level, keeping its path, its folder and the
 * editor's modified state in step. New, Open and a drop ask about unsaved changes first; opening
 * then reads and parses the file before anything held here is altered. Each save ends in
 * KeepSaved, which takes the path written, or nothing, and only for a path adopts the file and
 * marks the editor saved. The path in turn decides the window title, the name Save As offers and
 * whether Save has to ask for one.
 */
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
        // Past the end these read as 0, which matches no sequence below, so a name ending in a
        // lone 0xc2 or 0xe2 keeps that byte.
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        const auto third = i + 2 < name.size() ? static_cast<unsigned char>(name[i + 2]) : 0;
        if (byte < 0x20 || byte == 0x7f) {
            shown += kReplacement;
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            shown += kReplacement;
            // The second byte belongs to the character just replaced: c2 85 becomes one U+FFFD,
            // not one followed by a stray 85.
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

// "where" is empty, or the line and column the text first goes wrong at.
void ShowOpenError(Toolkit& toolkit, const std::string& path, const std::string& where, const std::string& reason) {
    const auto text = [&](const std::string& shownPath) {
        return "The level could not be opened from \"" + shownPath + "\"" + where + ": " + reason;
    };
    // Only the path is shortened, so the position and reason stay readable; with a short path both
    // texts are equal and the box gets no details.
    const std::string whole = text(path), shown = text(ElideMiddle(path, kShownPathLength));
    MsgBoxShortened(toolkit, shown, whole, kOpenErrorTitle);
}

}  // namespace

void EditedLevel::SetFile(const std::string& path) {
    path_ = path;
    // New passes an empty path, and the folder is kept so that the next dialog still starts where
    // the user last worked.
    if (!path.empty()) folder_ = FolderOf(path, services_.style);
}

// Where the file dialogs start: the folder of the last file opened or saved, at first the one
// Save to Disk writes into.
std::string EditedLevel::StartFolder() const {
    if (!folder_.empty()) return folder_;
    const Result<std::string> folder = services_.toolkit.LevelFolder();
    return folder ? *folder : std::string();
}

// A file written is the level's file from then on, and holds all its changes.
bool EditedLevel::KeepSaved(const std::optional<std::string>& saved) {
    // Without a written path the level keeps its earlier file and its unsaved mark, so a later New
    // or Open still asks.
    if (!saved) return false;
    SetFile(*saved);
    editor_.MarkSaved();
    return true;
}

std::string EditedLevel::WindowTitle() const {
    const char* mark = editor_.Modified() ? "*" : "";
    if (path_.empty()) return std::string(kTitle) + mark;
    return WithoutControls(FileNameOf(path_, services_.style)) + mark + " - " + kTitle;
}

// The question is reached only when the editor is modified; an unmodified level passes without a
// box.
bool EditedLevel::MayDiscardChanges() { return !editor_.Modified() || services_.toolkit.YesNoBox(kDiscardQuestion); }

std::optional<Changed> EditedLevel::New() {
    if (!MayDiscardChanges()) return std::nullopt;
    SetFile({});
    return editor_.Reset();
}

std::optional<Changed> EditedLevel::Open() {
    if (!MayDiscardChanges()) return std::nullopt;
    const std::optional<std::string> path = services_.toolkit.OpenFileBox(StartFolder());
    if (!path) return std::nullopt;
    return OpenFile(*path);
}

std::optional<Changed> EditedLevel::OpenDroppedFiles(const std::vector<std::string>& paths) {
    // The count is checked before the question, so nobody is asked to discard changes for a drop
    // that is refused anyway. An empty list is refused here too, which keeps front() below valid.
    if (paths.size() != 1) {
        services_.toolkit.MsgBox(
            "Drop one level file at a time to open it; " + std::to_string(paths.size()) + " files were dropped.",
            kOpenErrorTitle);
        return std::nullopt;
    }
    if (!MayDiscardChanges()) return std::nullopt;
    return OpenFile(paths.front());
}

std::optional<Changed> EditedLevel::OpenFile(const std::string& path) {
    const Result<std::string> text = services_.reader.Read(path, kLevelFileLimit);
    if (!text) {
        ShowOpenError(services_.toolkit, path, "", text.Error().reason);
        return std::nullopt;
    }
    const auto read = ReadLevelText(*text);
    if (const auto* error = std::get_if<ReadError>(&read)) {
        ShowOpenError(services_.toolkit, path,
                      ", line " + std::to_string(error->line) + ", column " + std::to_string(error->column),
                      error->what);
        return std::nullopt;
    }
    // Both refusals have returned by now, so the path and folder change only for a text that
    // parsed. Moving this above the checks would leave the old level under the refused file's
    // name, and Save would write it there.
    SetFile(path);
    return editor_.Load(std::get<LevelGrid>(read));
}

Changed EditedLevel::Restore(const std::string& path, const LevelGrid& grid) {
    SetFile(path);
    return editor_.Recover(grid);
}

bool EditedLevel::SaveToPsp() {
    // The qualifier is needed because the member of the same name hides the free function inside
    // the class.
    return KeepSaved(kivo::SaveToPsp(editor_.Grid(), services_.toolkit, services_.files, services_.style));
}

bool EditedLevel::SaveToDisk() {
    return KeepSaved(kivo::SaveToDisk(editor_.Grid(), services_.toolkit, services_.files, services_.style));
}

bool EditedLevel::Save() {
    // SaveAs does its own KeepSaved, so its result is returned as it is.
    if (path_.empty()) return SaveAs();
    return KeepSaved(SaveToFile(editor_.Grid(), services_.toolkit, services_.files, path_));
}

bool EditedLevel::SaveAs() {
    const std::string name = path_.empty() ? kNewFileName : FileNameOf(path_, services_.style);
    const std::optional<std::string> path = services_.toolkit.SaveFileBox(kSaveAsTitle, StartFolder(), name);
    if (!path) return false;
    return KeepSaved(SaveToFile(editor_.Grid(), services_.toolkit, services_.files, *path));
}

}  // namespace kivo
