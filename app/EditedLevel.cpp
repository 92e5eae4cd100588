#include "app/EditedLevel.h"

#include <variant>

#include "app/ElideText.h"
#include "app/SaveCommands.h"
#include "leveltext/LevelReader.h"
#include "leveltext/LevelText.h"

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

// "where" is empty, or the line and column the text first goes wrong at.
void ShowOpenError(Toolkit& toolkit, const Failure& failure, const std::string& where) {
    const auto text = [&](const std::string& shownPath) {
        return "The level could not be opened from \"" + shownPath + "\"" + where + ": " + failure.reason;
    };
    const std::string whole = text(failure.path), shown = text(ElideMiddle(failure.path, kShownPathLength));
    MsgBoxShortened(toolkit, shown, whole, kOpenErrorTitle);
}

std::string LevelTextOf(const LevelGrid& grid) {
    MemoryText text;
    WriteLevelText(grid, text);
    return text.Text();
}

}  // namespace

void EditedLevel::SetFile(const std::string& path) {
    path_ = path;
    if (!path.empty()) folder_ = FolderOf(path, services_.style);
    fileChanged_ = false;
    std::erase_if(known_, [this](const auto& file) {
        return file.first != path_ && file.first != diskPath_ && file.first != pspPath_;
    });
}

// What a file holds is known by its bytes; the time is kept beside them, not compared.
void EditedLevel::Remember(const std::string& path, const std::string& bytes) {
    const Result<std::int64_t> modified = services_.reader.ModifiedTime(path);
    known_[path] = StampOf(bytes, modified ? *modified : 0);
}

// Read whole each time, with no shortcut by size or time: a rewrite can keep both.
bool EditedLevel::StillHolds(const std::string& path) const {
    const auto known = known_.find(path);
    if (known == known_.end()) return true;
    const Result<std::string> bytes = services_.reader.Read(path, kLevelFileLimit);
    return bytes && Holds(known->second, *bytes);
}

void EditedLevel::LookAtFile() {
    if (!path_.empty()) fileChanged_ = !StillHolds(path_);
}

std::optional<FileStamp> EditedLevel::FileHeld() const {
    const auto known = known_.find(path_);
    if (known == known_.end()) return std::nullopt;
    return known->second;
}

// A file this editor never read or wrote, or one that still holds what it did, is replaced
// without a question; one that another program removed, with nothing left to replace, is written
// again without one (and a save into a folder that went with it fails and says so).
bool EditedLevel::MayWriteOver(const std::string& path) {
    const bool changed = !StillHolds(path);
    if (path == path_) fileChanged_ = changed;
    return !changed || services_.reader.Gone(path) ||
           services_.toolkit.YesNoBox(WithoutControls(FileNameOf(path, services_.style)) +
                                          " was changed by another program since KIVO opened or saved it. Replace it "
                                          "with this level?",
                                      kFileChangedTitle);
}

// Where the file dialogs start: the folder of the last file opened or saved, at first the one
// Save to Disk writes into.
std::string EditedLevel::StartFolder() const {
    if (!folder_.empty()) return folder_;
    const Result<std::string> folder = services_.toolkit.LevelFolder();
    return folder ? *folder : std::string();
}

std::string EditedLevel::WindowTitle() const {
    const char* mark = Modified() ? "*" : "";
    if (path_.empty()) return std::string(kTitle) + mark;
    return WithoutControls(FileNameOf(path_, services_.style)) + mark + " - " + kTitle;
}

bool EditedLevel::MayDiscardChanges() {
    LookAtFile();
    return !Modified() || services_.toolkit.YesNoBox(kDiscardQuestion);
}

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
        ShowOpenError(services_.toolkit, {path, text.Error().reason}, "");
        return std::nullopt;
    }
    const auto read = ReadLevelText(*text);
    if (const auto* error = std::get_if<ReadError>(&read)) {
        ShowOpenError(services_.toolkit, {path, error->what},
                      ", line " + std::to_string(error->line) + ", column " + std::to_string(error->column));
        return std::nullopt;
    }
    SetFile(path);
    Remember(path, *text);
    return editor_.Load(std::get<LevelGrid>(read));
}

Changed EditedLevel::Restore(const std::string& path, const LevelGrid& grid, const std::optional<FileStamp>& held) {
    SetFile(path);
    if (held && !path.empty()) known_[path] = *held;
    return editor_.Recover(grid);
}

bool EditedLevel::SaveOnto(const std::optional<std::string>& path, std::string* lastOfItsKind) {
    if (!path || !MayWriteOver(*path) || !SaveToFile(editor_.Grid(), services_.toolkit, services_.files, *path))
        return false;
    // A file written is the level's file from then on, and holds all its changes.
    if (lastOfItsKind != nullptr) *lastOfItsKind = *path;
    SetFile(*path);
    Remember(*path, LevelTextOf(editor_.Grid()));
    editor_.MarkSaved();
    return true;
}

bool EditedLevel::SaveToPsp(const Drives& drives) {
    return SaveOnto(AskPspLevelPath(services_.toolkit, services_.style, drives), &pspPath_);
}

bool EditedLevel::SaveToDisk() { return SaveOnto(FindDiskLevelPath(services_.toolkit, services_.style), &diskPath_); }

bool EditedLevel::Save() {
    if (path_.empty()) return SaveAs();
    return SaveOnto(path_);
}

bool EditedLevel::SaveAs() {
    const std::string name = path_.empty() ? kNewFileName : FileNameOf(path_, services_.style);
    return SaveOnto(
        services_.toolkit.SaveFileBox(kSaveAsTitle, StartFolder(), name, {{"Levels", "x"}, {"All files", ""}}));
}

std::string EditedLevel::PictureFileName() const {
    const std::string name = path_.empty() ? kNewFileName : FileNameOf(path_, services_.style);
    const std::size_t dot = name.find_last_of('.');
    // A name that begins with its only dot (".x") has no extension to replace.
    return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".png";
}

bool EditedLevel::SavePicture(const std::function<std::string()>& png) {
    const std::optional<std::string> path = services_.toolkit.SaveFileBox(
        kSavePictureTitle, StartFolder(), PictureFileName(), {{"PNG pictures", "png"}, {"All files", ""}});
    return path && SavePictureFile(png(), services_.toolkit, services_.files, *path);
}

}  // namespace kivo
