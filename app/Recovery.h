#pragma once
// The recovery file: what it holds, the level it brings back and the question that offers it at
// start-up, and the file kept in step with the level while it holds changes not saved.
//
// The file is "KIVO recovery 1", the level's file as "file <bytes> <path>" (0 and nothing for a
// level never saved), then, when known, what that file held at the last open or save as
// "held <size> <hash>", each on a line of its own ending in LF, then the level text as a save writes it.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/EditedLevel.h"
#include "app/Failure.h"
#include "app/RecoveryFiles.h"
#include "app/Toolkit.h"
#include "model/PathStyle.h"

namespace kivo {

inline constexpr const char* kRestoreTitle = "Restore Level";
inline constexpr const char* kRecoveryOffTitle = "Recovery Off";
inline constexpr const char* kRecoveryHeader = "KIVO recovery 1";
// A path and a level text fit many times over; anything larger is not a recovery file.
inline constexpr std::size_t kRecoveryFileLimit = kLevelFileLimit;

// One line for standard error.
using Warn = std::function<void(const std::string&)>;

struct RecoveredLevel {
    std::string path;  // the level's file; empty for a level never saved
    LevelGrid grid;
    std::optional<FileStamp> held;  // what the file held at the last open or save, when known
};

// A level whose file has a name that a recovery file could not offer (see ReadRecoveryText) is
// kept as one never saved: the board is what matters, and the user saves it again.
std::string RecoveryText(const EditedLevel& level);
// The level in a recovery file's text, or what is wrong with it. A file named with a control
// character (which could hide part of its name) or by a path that is not absolute is wrong too:
// a recovery file only ever names a file the user chose.
Result<RecoveredLevel> ReadRecoveryText(const std::string& text, PathStyle style);

// A time of last change as the questions show it: "2026-12-21 21:15", local.
std::string ChangedAt(std::int64_t modified);

// "The level last saved as /levels/lvl.x was not saved when KIVO ended, last changed 2026-12-21
// 21:15. Restore it?", or "KIVO ended before this level was saved: a new level, last changed …";
// the time is local.
std::string RestoreQuestion(const std::string& levelPath, std::int64_t modified);

// The question for more than one level left behind, its buttons, a row's name for a level never
// saved, and what the user is told when the level chosen is no longer there to restore.
inline constexpr const char* kLeftBehindPrompt =
    "KIVO ended before these levels were saved, newest first. Restore one, and the others stay for the next start, "
    "or remove those you no longer need.";
inline const ListButtons kLeftBehindButtons{"&Restore", "Re&move", "&Leave All"};
inline constexpr const char* kNoFileRow = "(no file)";
inline constexpr const char* kRestoreGone =
    "This level can no longer be restored: another KIVO has taken it, or its recovery file is gone or cannot be read.";

// Offers the recovery files left behind by editors no longer running, through the level's own
// toolkit. One is offered in the "Restore Level" question: Yes brings the level back, No removes
// the file, a dismissed question leaves it for a later start. More than one are offered in one
// list, newest first, each by its level's file (or "(no file)") and the time it last changed:
// the one restored goes, the others stay for a later start; those removed go, and the list asks
// again with the rest; a dismissed list leaves them all. A level comes back once the changes of
// the level held may be dropped, and this editor's own recovery file takes it over before the one
// left behind goes. A file whose text is not a recovery file of this program is moved aside; one
// that cannot be read stays for a later start; each with a line on standard error. Each file is
// held while it is read and let go again, so that however many there are, few descriptors are
// open. What changed, if a level came back. Pinned by the Offer tests (recovery_test.cpp), Offered
// (recovery_commands_test.cpp) and recovery_program_test.cpp.
class KeptRecovery;
std::optional<Changed> OfferLeftBehind(EditedLevel& level, KeptRecovery& own);

// This editor's own recovery file, kept in step with the level: written while the level holds
// changes not saved, removed once it holds none. A write that fails is reported on standard error
// once, until one succeeds or fails for another reason, and editing goes on.
class KeptRecovery {
public:
    KeptRecovery(RecoveryFiles& files, Warn warn) : files_(files), warn_(std::move(warn)) {}

    // After a change. A failure to tell the user of in a "Recovery Off" box: one whose reason they
    // have not been told of yet.
    std::optional<Failure> Keep(const EditedLevel& level);
    // Writes the level whatever was written before, as a level brought back must be; tells the user
    // nothing, since no change of theirs asked for it.
    bool WriteNow(const EditedLevel& level);
    void Remove();
    RecoveryFiles& Files() { return files_; }
    const Warn& Warning() const { return warn_; }

private:
    Result<> Write(std::string text);

    RecoveryFiles& files_;
    Warn warn_;
    std::string text_;            // of the last write that succeeded since the file was last removed; never empty then
    std::string failure_;         // the reason of the last write, when it failed
    std::set<std::string> told_;  // the failures the user was told of, path and reason
};

// The "Recovery Off" box: KIVO cannot keep a recovery copy of this level, why, and that saving it
// keeps the work.
void TellRecoveryOff(Toolkit& toolkit, const Failure& failure);

}  // namespace kivo
