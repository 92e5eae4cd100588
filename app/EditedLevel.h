#pragma once
// The level being edited as a whole: its editor, the file it lives in, and the commands over it
// (New, Open, the saves that name its file, and the question before changes not saved are dropped).

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/FileReader.h"
#include "app/FileStamp.h"
#include "app/FileSystem.h"
#include "app/MemoryStick.h"
#include "app/PathParts.h"
#include "app/Toolkit.h"
#include "leveltext/LevelReader.h"
#include "model/LevelEditor.h"
#include "model/PathStyle.h"

namespace kivo {

// Anything much larger than a level text is not one, and is not read whole.
inline constexpr std::size_t kLevelFileLimit = kLevelTextLimit;

inline constexpr const char* kDiscardQuestion = "Discard the changes to this level?";
inline constexpr const char* kOpenErrorTitle = "Open Error";
inline constexpr const char* kSaveAsTitle = "Save Level As";
inline constexpr const char* kSavePictureTitle = "Save Level Picture";
inline constexpr const char* kFileChangedTitle = "File Changed";

// What the level's commands talk to: the user, the files they write and read, and the paths' style.
struct LevelServices {
    Toolkit& toolkit;
    FileSystem& files;
    FileReader& reader;
    PathStyle style;
};

// The one level being edited and where it lives on disk. Its file and folder change only through
// its commands, which all set them in one place; the rules are pinned by edited_level_test.cpp,
// outside_changes_test.cpp, open_level_test.cpp and recovery_test.cpp.
//
// Saved means the file holds this level: for its file, and for the files it last wrote by Save to
// Disk and Save to PSP, the level remembers what it last read or wrote there, and reads the file
// again to compare before each question about dropping changes and before each save onto it.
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

    // True while the board holds changes not saved, or its file, when last looked at, no longer held
    // what this editor last read or wrote there (changed or removed by another program).
    bool Modified() const { return editor_.Modified() || fileChanged_; }
    // Reads the level's file again to see whether another program changed or removed it; the
    // window does so whenever it is activated (OutsideChanges).
    void LookAtFile();
    // What the level's file held when this editor last read or wrote it; nothing when not known.
    std::optional<FileStamp> FileHeld() const;

    // "KIVO alpha", or "lvl.x - KIVO alpha" once the level has a file, with "*" while it is
    // Modified (Commands.TheTitleShowsTheNameAsItIsAndNoLineBreak).
    std::string WindowTitle() const;
    // True when the changes may be dropped: the level, its file looked at first, is not Modified,
    // or the user answered Yes.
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
    // changes not saved; held is what that file held at the last open or save, when the recovery
    // file says (Offer.EachFileInTurnNewestFirst, Offer.AfterYesTheFirstSaveAsksWhenTheFileIsNotWhatItHeld).
    Changed Restore(const std::string& path, const LevelGrid& grid, const std::optional<FileStamp>& held = {});

    // The saves; a file written is the level's file from then on and holds no changes. A save onto
    // a file another program changed since this editor last read or wrote it asks "File Changed"
    // first; one that another program removed is written again without the question. True when the file was written
    // (Commands.TitleFollowsTheLevelsFile, Commands.SaveAsNamesTheFileAndSaveWritesItAgain, OutsideChanges). Save to
    // PSP offers the memory stick found among the drives (Drives/MountTables).
    bool SaveToPsp(const Drives& drives = {});
    bool SaveToDisk();
    // The level's own file again, or Save As when it has none yet.
    bool Save();
    // The file chosen in the system's save dialog, offered with the level's file name or "lvl.x",
    // levels first and then every file (Commands.SaveAsOffersLevelsFirstThenEveryFile).
    bool SaveAs();

    // The name Save Picture offers: the file name with ".png" in place of its extension, "lvl.png"
    // without a file (Commands.PictureFileNameIsTheLevelsNameWithPngForItsExtension).
    std::string PictureFileName() const;
    // Save Picture: the PNG file that `png` gives, written where the system's save dialog says,
    // which starts where Save As does with PictureFileName, PNG pictures first and then every file.
    // The level and its file stay as they are. True when the picture was written
    // (Commands.SavePictureWritesThePngWhereTheDialogSaysAndLeavesTheLevel).
    bool SavePicture(const std::function<std::string()>& png);

private:
    // The one place the level's file and folder change; an empty path leaves the folder.
    void SetFile(const std::string& path);
    // Writes the level onto the path, if any, once it may replace what is there; lastOfItsKind,
    // when given, is the file Save to Disk or Save to PSP last wrote.
    bool SaveOnto(const std::optional<std::string>& path, std::string* lastOfItsKind = nullptr);
    std::string StartFolder() const;
    void Remember(const std::string& path, const std::string& bytes);
    // False when the file is known and no longer holds what this editor last read or wrote there.
    bool StillHolds(const std::string& path) const;
    // Before a save onto path: true when it may be written, asking first when another program changed it.
    bool MayWriteOver(const std::string& path);

    LevelServices services_;
    LevelEditor editor_;
    std::string path_;
    std::string folder_;
    // What each known file held when this editor last read or wrote it: the level's file and the
    // files last written by Save to Disk and Save to PSP, and no others.
    std::map<std::string, FileStamp> known_;
    std::string diskPath_, pspPath_;
    bool fileChanged_ = false;  // the level's file did not hold what was known when last looked at
};

}  // namespace kivo
