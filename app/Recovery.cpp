#include "Recovery.h"

#include <ctime>

#include "LevelReader.h"
#include "LevelText.h"
#include "TextFile.h"

namespace kivo {

namespace {

constexpr std::string_view kFileField = "file ";
constexpr std::string_view kHeldField = "held ";

std::string LocalTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    char text[32] = "an unknown time";
    if (local != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

void SetAside(RecoveryFiles& files, const LeftBehind& file, const std::string& why, const Warn& warn) {
    try {
        const std::string aside = files.SetAside(file);
        warn("KIVO: the recovery file " + file.path + " is not one to restore (" + why + "); moved aside as " + aside);
    } catch (const FileError& error) {
        warn("KIVO: the recovery file " + file.path + " is not one to restore (" + why +
             ") and could not be moved aside (" + error.Reason() + ")");
    }
}

}  // namespace

std::string RecoveryText(const EditedLevel& level) {
    std::string text = kRecoveryHeader;
    text += '\n';
    text += kFileField;
    text += std::to_string(level.Path().size()) + " " + level.Path() + "\n";
    if (const std::optional<FileStamp> held = level.FileHeld())
        text += std::string(kHeldField) + StampText(*held) + "\n";
    MemoryText levelText;
    WriteLevelText(level.Editor().Grid(), levelText);
    return text + levelText.Text();
}

std::variant<RecoveredLevel, std::string> ReadRecoveryText(const std::string& text) {
    const std::string header = std::string(kRecoveryHeader) + "\n";
    if (!text.starts_with(header)) return std::string("not a recovery file of this program");
    // The path may hold any byte, LF included: its length says where it ends.
    std::size_t at = header.size();
    const std::string malformed = "the line naming the level's file is cut short or malformed";
    if (text.compare(at, kFileField.size(), kFileField) != 0) return malformed;
    at += kFileField.size();
    std::size_t length = 0, digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6; ++at, ++digits)
        length = length * 10 + static_cast<std::size_t>(text[at] - '0');
    if (digits == 0 || at >= text.size() || text[at] != ' ' || text.size() - at - 1 <= length ||
        text[at + 1 + length] != '\n')
        return malformed;
    RecoveredLevel recovered{text.substr(at + 1, length), {}, {}};
    at += 1 + length + 1;
    // What the level's file held at the last open or save, when known: a line of its own.
    if (text.compare(at, kHeldField.size(), kHeldField) == 0) {
        const std::size_t start = at + kHeldField.size(), end = text.find('\n', start);
        if (end != std::string::npos) recovered.held = ReadStampText(std::string_view(text).substr(start, end - start));
        if (!recovered.held) return std::string("the line with what the level's file held is malformed");
        at = end + 1;
    }
    const auto read = ReadLevelText(std::string_view(text).substr(at));
    if (const auto* error = std::get_if<ReadError>(&read))
        return "the level text, line " + std::to_string(error->line) + ", column " + std::to_string(error->column) +
               ": " + error->what;
    recovered.grid = std::get<LevelGrid>(read);
    return recovered;
}

std::string RestoreQuestion(const std::string& levelPath, std::int64_t modified, PathStyle style) {
    const std::string name = levelPath.empty() ? "a new level" : FileNameOf(levelPath, style);
    return "KIVO ended before this level was saved: " + name + ", last changed " + LocalTime(modified) +
           ". Restore it?";
}

std::optional<Changed> OfferLeftBehind(EditedLevel& level, KeptRecovery& own) {
    Toolkit& toolkit = level.Services().toolkit;
    FileReader& reader = level.Services().reader;
    const PathStyle style = level.Services().style;
    RecoveryFiles& files = own.Files();
    const Warn& warn = own.Warning();
    std::optional<Changed> changed;
    for (const LeftBehind& file : files.TakeLeftBehind()) {
        const Result<std::string> text = reader.Read(file.path, kRecoveryFileLimit);
        if (!text) {
            SetAside(files, file, text.Error().reason, warn);
            continue;
        }
        auto read = ReadRecoveryText(*text);
        if (const auto* wrong = std::get_if<std::string>(&read)) {
            SetAside(files, file, *wrong, warn);
            continue;
        }
        auto& recovered = std::get<RecoveredLevel>(read);
        if (!toolkit.YesNoBox(RestoreQuestion(recovered.path, file.modified, style), kRestoreTitle)) {
            files.Discard(file);
            continue;
        }
        if (!level.MayDiscardChanges()) {
            files.Release(file);
            continue;
        }
        changed = level.Restore(recovered.path, recovered.grid, recovered.held);
        // The file left behind goes only once this editor's own holds the level.
        if (own.WriteNow(level)) {
            files.Discard(file);
        } else {
            files.Release(file);
        }
    }
    return changed;
}

void KeptRecovery::Keep(const EditedLevel& level) {
    if (!level.Modified()) {
        Remove();
        return;
    }
    if (std::string text = RecoveryText(level); text != text_) Write(std::move(text));
}

bool KeptRecovery::WriteNow(const EditedLevel& level) { return Write(RecoveryText(level)); }

bool KeptRecovery::Write(std::string text) {
    try {
        files_.Write(text);
    } catch (const FileError& error) {
        if (error.Reason() != failure_)
            warn_("KIVO: cannot write the recovery file " + error.Path() + " (" + error.Reason() +
                  "); editing goes on without it");
        failure_ = error.Reason();
        return false;
    }
    text_ = std::move(text);
    failure_.clear();
    return true;
}

void KeptRecovery::Remove() {
    if (text_.empty()) return;
    files_.Remove();
    text_.clear();
}

}  // namespace kivo
