#include "app/Recovery.h"

#include <cstddef>
#include <ctime>
#include <vector>

#include "app/ElideText.h"
#include "app/FileSystem.h"
#include "leveltext/LevelReader.h"
#include "leveltext/LevelText.h"

namespace kivo {

namespace {

constexpr std::string_view kFileField = "file ";
constexpr std::string_view kHeldField = "held ";

// localtime gives null for a time it cannot represent; the buffer then keeps its initial words, so
// the question still reads as a sentence.
std::string LocalTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    char text[32] = "an unknown time";
    if (local != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

// C0, DEL and C1 (as UTF-8), and the two Unicode line and paragraph separators.
bool HasControls(const std::string& path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // Bytes past the end count as 0, which matches none of the ranges below, so a sequence cut
        // short at the end of the path is not read out of bounds.
        const auto next = i + 1 < path.size() ? static_cast<unsigned char>(path[i + 1]) : 0;
        const auto third = i + 2 < path.size() ? static_cast<unsigned char>(path[i + 2]) : 0;
        if (byte < 0x20 || byte == 0x7f || (byte == 0xc2 && next >= 0x80 && next <= 0x9f) ||
            (byte == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9)))
            return true;
    }
    return false;
}

// "/…" on POSIX; "C:\…" or "\\server\share…" on Windows, where "/" separates too.
bool IsAbsolute(const std::string& path, PathStyle style) {
    if (style == PathStyle::Posix) return path.starts_with('/');
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    // Setting bit 0x20 folds ASCII capitals onto small letters: 'C' (0x43) becomes 'c' (0x63). The
    // separator is required because "C:lvl.x" is relative to the drive's current folder.
    const bool drive = path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
                       separator(path[2]);
    return drive || (path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]));
}

// What is wrong with the name of the level's file in a recovery file, or nothing.
std::optional<std::string> WrongName(const std::string& path, PathStyle style) {
    if (path.empty()) return std::nullopt;  // a level never saved
    if (HasControls(path)) return "the level's file is named with control characters";
    if (!IsAbsolute(path, style)) return "the level's file is not named by an absolute path";
    return std::nullopt;
}

// Needs a file already taken. Neither outcome calls for a Release by the caller, since a failed
// rename lets the file go as well.
void SetAside(RecoveryFiles& files, const LeftBehind& file, const std::string& why, const Warn& warn) {
    const Result<std::string> aside = files.SetAside(file);
    if (aside) {
        warn("KIVO: the recovery file " + file.path + " is not one to restore (" + why + "); moved aside as " + *aside);
    } else {
        warn("KIVO: the recovery file " + file.path + " is not one to restore (" + why +
             ") and could not be moved aside (" + aside.Error().reason + "); it stays for a later start");
    }
}

}  // namespace

std::string RecoveryText(const EditedLevel& level) {
    const std::string& path = WrongName(level.Path(), level.Services().style) ? std::string() : level.Path();
    std::string text = kRecoveryHeader;
    text += '\n';
    text += kFileField;
    // The count is in bytes: "/levels/lvl.x" gives "file 13 /levels/lvl.x", and an empty path
    // gives "file 0 " with its trailing space, which the reader requires.
    text += std::to_string(path.size()) + " " + path + "\n";
    const std::optional<FileStamp> held = level.FileHeld();
    // The stamp describes the file at the path, so it is left out when the path was dropped or
    // never existed.
    if (held && !path.empty()) text += std::string(kHeldField) + StampText(*held) + "\n";
    MemoryText levelText;
    WriteLevelText(level.Editor().Grid(), levelText);
    return text + levelText.Text();
}

Result<RecoveredLevel> ReadRecoveryText(const std::string& text, PathStyle style) {
    const auto wrong = [](std::string why) { return Failure{{}, std::move(why)}; };
    if (text.size() > kRecoveryFileLimit) return wrong("larger than " + std::to_string(kRecoveryFileLimit) + " bytes");
    const std::string header = std::string(kRecoveryHeader) + "\n";
    if (!text.starts_with(header)) return wrong("not a recovery file of this program");
    // The path may hold any byte, LF included: its length says where it ends.
    std::size_t at = header.size();
    const std::string malformed = "the line naming the level's file is cut short or malformed";
    if (text.compare(at, kFileField.size(), kFileField) != 0) return wrong(malformed);
    at += kFileField.size();
    std::size_t length = 0, digits = 0;
    // Six digits at most keep the length below 1000000, so it cannot overflow. A seventh digit is
    // left unread and fails the test for a space below.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6; ++at, ++digits)
        length = length * 10 + static_cast<std::size_t>(text[at] - '0');
    // The order matters: `at` is known to be inside the text before the subtraction, which could
    // otherwise wrap. More than `length` bytes must follow the space, so the index of the closing
    // LF is in range; for a length of 13, at least 14 bytes.
    if (digits == 0 || at >= text.size() || text[at] != ' ' || text.size() - at - 1 <= length ||
        text[at + 1 + length] != '\n')
        return wrong(malformed);
    RecoveredLevel recovered{text.substr(at + 1, length), {}, {}};
    // A path containing LF gets past the length check above but is refused here, before it can
    // reach the question or the level.
    if (auto why = WrongName(recovered.path, style)) return wrong(std::move(*why));
    at += 1 + length + 1;
    // What the level's file held at the last open or save, when known: a line of its own.
    if (text.compare(at, kHeldField.size(), kHeldField) == 0) {
        const std::size_t start = at + kHeldField.size(), end = text.find('\n', start);
        if (end != std::string::npos) recovered.held = ReadStampText(std::string_view(text).substr(start, end - start));
        // Covers a missing LF too: `held` is then still empty, so the return comes before `end +
        // 1` is computed from npos.
        if (!recovered.held) return wrong("the line with what the level's file held is malformed");
        at = end + 1;
    }
    // Only the rest of the text is handed over, so the line number in an error counts from the
    // start of the level text, not of the recovery file.
    const auto read = ReadLevelText(std::string_view(text).substr(at));
    if (const auto* error = std::get_if<ReadError>(&read))
        return wrong("the level text, line " + std::to_string(error->line) + ", column " +
                     std::to_string(error->column) + ": " + error->what);
    recovered.grid = std::get<LevelGrid>(read);
    return recovered;
}

std::string ChangedAt(std::int64_t modified) { return LocalTime(modified); }

std::string RestoreQuestion(const std::string& levelPath, std::int64_t modified) {
    const std::string when = "last changed " + LocalTime(modified) + ". Restore it?";
    if (levelPath.empty()) return "KIVO ended before this level was saved: a new level, " + when;
    return "The level last saved as " + levelPath + " was not saved when KIVO ended, " + when;
}

namespace {

// A file left behind and the level it holds.
struct Offered {
    LeftBehind file;
    RecoveredLevel level;
};

// Takes the file and reads the level in it; the level, with the file held, when it is one to
// offer. A read that fails says nothing of the file: it is let go, to be offered at a later start.
std::optional<RecoveredLevel> Examine(const LeftBehind& file, RecoveryFiles& files, PathStyle style, const Warn& warn) {
    if (!files.Take(file)) return std::nullopt;  // its editor still runs, or it is gone
    const Result<std::string> text = files.Read(file, kRecoveryFileLimit);
    if (!text) {
        warn("KIVO: cannot read the recovery file " + file.path + " (" + text.Error().reason +
             "); it stays for a later start");
        files.Release(file);
        return std::nullopt;
    }
    Result<RecoveredLevel> read = ReadRecoveryText(*text, style);
    if (!read) {
        SetAside(files, file, read.Error().reason, warn);
        return std::nullopt;
    }
    return std::move(*read);
}

// Brings back the level of the file held, once the level's changes may be dropped; the file left
// behind goes only once this editor's own holds the level.
std::optional<Changed> Restore(EditedLevel& level, KeptRecovery& own, const Offered& offered) {
    RecoveryFiles& files = own.Files();
    if (!level.MayDiscardChanges()) {
        files.Release(offered.file);
        return std::nullopt;
    }
    std::optional<Changed> changed = level.Restore(offered.level.path, offered.level.grid, offered.level.held);
    if (own.WriteNow(level)) {
        files.Discard(offered.file);
    } else {
        files.Release(offered.file);
    }
    return changed;
}

// The one level left behind, in the "Restore Level" question.
std::optional<Changed> OfferOne(EditedLevel& level, KeptRecovery& own, const LeftBehind& file) {
    RecoveryFiles& files = own.Files();
    std::optional<RecoveredLevel> recovered = Examine(file, files, level.Services().style, own.Warning());
    if (!recovered) return std::nullopt;
    const Answer answer = level.Services().toolkit.Ask(RestoreQuestion(recovered->path, file.modified), kRestoreTitle);
    if (answer == Answer::Yes) return Restore(level, own, {file, std::move(*recovered)});
    if (answer == Answer::No) {
        files.Discard(file);
    } else {
        files.Release(file);
    }
    return std::nullopt;
}

// The levels left behind, in one list that asks again after a removal, with the rest.
std::optional<Changed> OfferAmong(EditedLevel& level, KeptRecovery& own, std::vector<Offered> offered) {
    RecoveryFiles& files = own.Files();
    Toolkit& toolkit = level.Services().toolkit;
    while (!offered.empty()) {
        std::vector<ListRow> rows;
        rows.reserve(offered.size());
        for (const Offered& each : offered)
            rows.push_back({each.level.path.empty() ? kNoFileRow : each.level.path, ChangedAt(each.file.modified)});
        const ListChoice choice = toolkit.ListBox(kLeftBehindPrompt, kRestoreTitle, rows, kLeftBehindButtons);
        if (choice.kind == ListChoice::Kind::Dismissed) return std::nullopt;
        if (choice.kind == ListChoice::Kind::Take) {
            if (choice.rows.size() != 1 || choice.rows[0] >= offered.size()) continue;
            // Let go while the list was open: another editor may have taken it since, or it may be gone.
            const LeftBehind file = offered[choice.rows[0]].file;
            std::optional<RecoveredLevel> recovered = Examine(file, files, level.Services().style, own.Warning());
            if (recovered) return Restore(level, own, {file, std::move(*recovered)});
            offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(choice.rows[0]));
            toolkit.MsgBox(kRestoreGone, kRestoreTitle);
            continue;
        }
        std::vector<bool> removed(offered.size(), false);
        for (const std::size_t row : choice.rows) {
            if (row >= offered.size() || removed[row]) continue;
            removed[row] = true;
            // One that another editor has taken since is that editor's to offer.
            if (files.Take(offered[row].file)) files.Discard(offered[row].file);
        }
        std::vector<Offered> rest;
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (!removed[i]) rest.push_back(std::move(offered[i]));
        offered = std::move(rest);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Changed> OfferLeftBehind(EditedLevel& level, KeptRecovery& own) {
    RecoveryFiles& files = own.Files();
    std::vector<Offered> offered;
    for (const LeftBehind& file : files.LeftBehindFiles()) {
        std::optional<RecoveredLevel> recovered = Examine(file, files, level.Services().style, own.Warning());
        if (!recovered) continue;
        files.Release(file);
        offered.push_back({file, std::move(*recovered)});
    }
    if (offered.empty()) return std::nullopt;
    // Taken again to be offered: it may have gone to another editor while it was let go.
    if (offered.size() == 1) return OfferOne(level, own, offered[0].file);
    return OfferAmong(level, own, std::move(offered));
}

// An unmodified level removes the file, and text equal to the last successful write is skipped. A
// failed write leaves text_ alone, so the next call tries again even if the level has not changed
// since.
std::optional<Failure> KeptRecovery::Keep(const EditedLevel& level) {
    if (!level.Modified()) {
        Remove();
        return std::nullopt;
    }
    std::string text = RecoveryText(level);
    if (text == text_) return std::nullopt;
    Result<> written = Write(std::move(text));
    // told_ is never cleared, unlike failure_: if a write fails, succeeds and fails again for the
    // same path and reason, standard error gets two lines but the caller gets the failure once.
    if (written || !told_.insert(written.Error().path + '\n' + written.Error().reason).second) return std::nullopt;
    return written.Error();
}

// Skips the comparison with text_ and does not add to told_, so a later Keep that fails the same
// way still returns the failure for the user.
bool KeptRecovery::WriteNow(const EditedLevel& level) { return Write(RecoveryText(level)).Ok(); }

Result<> KeptRecovery::Write(std::string text) {
    Result<> written = files_.Write(text);
    if (!written) {
        const Failure& failure = written.Error();
        // A failure with no path is one before any file: there is no folder to put it in.
        const std::string file = failure.path.empty() ? "a recovery file" : "the recovery file " + failure.path;
        if (failure.reason != failure_)
            warn_("KIVO: cannot write " + file + " (" + failure.reason + "); editing goes on without it");
        failure_ = failure.reason;
        return written;
    }
    text_ = std::move(text);
    failure_.clear();
    return written;
}

void KeptRecovery::Remove() {
    // Recovery text starts with the header, so an empty text_ can only mean that no file of this
    // editor's is there to remove. Clearing it afterwards makes Keep write again even when the
    // text is the same as before.
    if (text_.empty()) return;
    files_.Remove();
    text_.clear();
}

void TellRecoveryOff(Toolkit& toolkit, const Failure& failure) {
    const auto text = [&](const std::string& path) {
        return "KIVO cannot keep a recovery copy of this level (" + (path.empty() ? "" : path + ": ") + failure.reason +
               "); saving the level keeps the work.";
    };
    MsgBoxShortened(toolkit, text(ElideMiddle(failure.path, kShownPathLength)), text(failure.path), kRecoveryOffTitle);
}

}  // namespace kivo
