#pragma once
// The level being edited as a whole: its editor, the file it lives in, and the commands over it
// (New, Open, the saves that name its file, and the question before changes not saved are dropped).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FileReader.h"
#include "LevelEditor.h"
#include "LevelReader.h"
#include "PathParts.h"
#include "PathStyle.h"
#include "TextFile.h"
#include "Toolkit.h"

namespace kivo {

// Anything much larger than a level text is not one, and is not read whole.
inline constexpr std::size_t kLevelFileLimit = kLevelTextLimit;

inline constexpr const char* kDiscardQuestion = "Discard the changes to this level?";
inline constexpr const char* kOpenErrorTitle = "Open Error";
inline constexpr const char* kSaveAsTitle = "Save Level As";

// What the level's commands talk to: the user, the files they write and read, and the paths' style.
struct LevelServices {
    Toolkit& toolkit;
    FileSystem& files;
    FileReader& reader;
    PathStyle style;
};

// The one level being edited and where it lives on disk. Its file and folder change only through
// its commands, which all set them in one place; the rules are pinned by level_commands_test.cpp,
// open_level_test.cpp and recovery_test.cpp.
class EditedLevel {
public:
    explicit EditedLevel(LevelServices services) : services_(services) {}

    LevelEditor& Editor() { return editor_; }
    const LevelEditor& Editor() const { return editor_; }
    const LevelServices& Services() const { return services_; }
    // The file last opened or saved; empty after start-up and New.
    const std::string& Path() const { return path_; }
    // The folder of the last file opened or saved, kept by New; empty until then.
    const std::string& Folder() const { return folder_; }

    // "KIVO alpha", or "lvl.x - KIVO alpha" once the level has a file, with "*" while it holds
    // changes not saved (Commands.TheTitleShowsTheNameAsItIsAndNoLineBreak).
    std::string WindowTitle() const;
    // True when the changes may be dropped: there are none, or the user answered Yes.
    bool MayDiscardChanges();

    // The commands that replace the level; what changed, or nothing when cancelled or refused
    // (Commands.NewAndOpenAskOnlyWhileModified, Commands.ADroppedFileOpensAfterTheQuestionAndSeveralAreRefused).
    std::optional<Changed> New();
    // The file chosen in the system's dialog, which starts in the folder of the last file opened or
    // saved (at first the folder Save to Disk writes into).
    std::optional<Changed> Open();
    // The file read as a level, asking nothing first; a refused one leaves the level exactly as it
    // was (RefusedOpens, Commands.ARefusedTextNamesTheFileTheLineAndColumnAndLeavesTheLevel).
    std::optional<Changed> OpenFile(const std::string& path);
    std::optional<Changed> OpenDroppedFiles(const std::vector<std::string>& paths);
    // A level brought back from a recovery file, in the file it names (none when empty), with
    // changes not saved (Offer.EachFileInTurnNewestFirst).
    Changed Restore(const std::string& path, const LevelGrid& grid);

    // The saves; a file written is the level's file from then on and holds no changes. True when the
    // file was written (Commands.TitleFollowsTheLevelsFile, Commands.SaveAsNamesTheFileAndSaveWritesItAgain).
    bool SaveToPsp();
    bool SaveToDisk();
    // The level's own file again, or Save As when it has none yet.
    bool Save();
    // The file chosen in the system's save dialog, offered with the level's file name or "lvl.x".
    bool SaveAs();

private:
    // The one place the level's file and folder change; an empty path leaves the folder.
    void SetFile(const std::string& path);
    bool KeepSaved(const std::optional<std::string>& saved);
    std::string StartFolder() const;

    LevelServices services_;
    LevelEditor editor_;
    std::string path_;
    std::string folder_;
};

}  // namespace kivo
