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
#include <string>
#include <variant>

#include "FileReader.h"
#include "LevelCommands.h"
#include "PathStyle.h"
#include "RecoveryFiles.h"
#include "Toolkit.h"

namespace kivo {

inline constexpr const char* kRestoreTitle = "Restore Level";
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

std::string RecoveryText(const EditedLevel& level);
// The level in a recovery file's text, or what is wrong with it.
std::variant<RecoveredLevel, std::string> ReadRecoveryText(const std::string& text);

// "KIVO ended before this level was saved: lvl.x, last changed 2026-12-21 21:15. Restore it?"
std::string RestoreQuestion(const std::string& levelPath, std::int64_t modified, PathStyle style);

// Offers each recovery file left behind by an editor no longer running, newest first, through the
// level's own toolkit and reader; what changed, if a level came back. Pinned by the Offer tests
// (recovery_test.cpp) and recovery_program_test.cpp.
class KeptRecovery;
std::optional<Changed> OfferLeftBehind(EditedLevel& level, KeptRecovery& own);

// This editor's own recovery file, kept in step with the level: written while the level holds
// changes not saved, removed once it holds none. A write that fails is reported once, until one
// succeeds or fails for another reason, and editing goes on.
class KeptRecovery {
public:
    KeptRecovery(RecoveryFiles& files, Warn warn) : files_(files), warn_(std::move(warn)) {}

    void Keep(const EditedLevel& level);
    // Writes the level whatever was written before, as a level brought back must be.
    bool WriteNow(const EditedLevel& level);
    void Remove();
    RecoveryFiles& Files() { return files_; }
    const Warn& Warning() const { return warn_; }

private:
    bool Write(std::string text);

    RecoveryFiles& files_;
    Warn warn_;
    std::string text_;  // of the last write that succeeded since the file was last removed; never empty then
    std::string failure_;
};

}  // namespace kivo
