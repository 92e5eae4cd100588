// New, Open and the saves over the edited level, with scripted answers and files kept in memory.
#include <gtest/gtest.h>

#include <map>

#include "DiscardQuestion.h"
#include "FakeToolkit.h"
#include "LevelCommands.h"
#include "LevelState.h"
#include "MemoryFiles.h"
#include "MemoryReader.h"
#include "TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// A board with a player and an exit on it.
LevelGrid PlayerAndExit() {
    LevelGrid grid;
    grid.Set(3, 4, kPlayer);
    grid.Set(12, 9, kExit);
    grid.Set(5, 5, 1);
    return grid;
}

// The fields are kind, prompt, title and default text. An open dialog has no title here, and its
// starting folder is kept as the default text.
Box OpenDialogAt(const std::string& folder) { return {"open", "", std::nullopt, folder}; }

// Each test starts with a new level that has no path and no changes. The level is plain state: the
// commands are free functions that take the toolkit, the reader or the files, and the path style,
// on each call.
struct Commands : testing::Test {
    FakeToolkit toolkit{"/opt/kivo"};
    MemoryReader reader;
    // This is not given the reader's map, so a test that opens a file puts its text in
    // reader.files itself.
    MemoryFiles files;
    EditedLevel level;

    // Scripts the dialog's answer before running the command, so the question and the dialog are
    // passed as in the program. No value comes back when no level was opened.
    std::optional<Changed> Open(const std::string& path) {
        toolkit.openAnswers.push_back(path);
        return OpenLevel(level, toolkit, reader, PathStyle::Posix);
    }
    std::string Title() const { return WindowTitle(level, PathStyle::Posix); }
    // Dirt on a cell: a change to the board.
    void Change(int row, int column) {
        // The selection is made anew on each call, since an Open or a New in between resets it.
        level.editor.Select(2);
        level.editor.Click(row, column);
    }
};

TEST_F(Commands, OpenReadsTheChosenFileWithTheLimitAndShowsEveryCell) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    // Starting from another selection than blank is what gives the check of the selected slot
    // below its meaning.
    level.editor.Select(kPlayerSlot);
    const auto changed = Open("/levels/lvl.x");
    ASSERT_TRUE(changed);
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{OpenDialogAt("/opt/kivo")});
    // The command passes a limit of 64 * 1024 = 65536 bytes to its one read.
    EXPECT_EQ(reader.limits, std::vector<std::size_t>{std::size_t{64} * 1024});
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    // The whole board is reported as changed, 216 cells, and not just the three that this level
    // sets.
    EXPECT_EQ(changed->cells.size(), 216u);
    // Both pieces are on the loaded board, so their slots are no longer open to choice.
    EXPECT_FALSE(level.editor.Palette().Enabled(kPlayerSlot));
    EXPECT_FALSE(level.editor.Palette().Enabled(kExitSlot));
    EXPECT_EQ(level.editor.Palette().SelectedSlot(), kBlankSlot);
    EXPECT_FALSE(level.editor.Modified());
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
}

TEST_F(Commands, TheDialogStartsWhereTheLastLevelWasOpenedOrSaved) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    Open("/levels/lvl.x");
    toolkit.openAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    // Nothing was changed since the Open, so New asks no question and the list below holds dialogs
    // alone.
    NewLevel(level, toolkit);  // keeps the folder
    Open("/levels/lvl.x");
    // The file written is "/opt/kivo/Created Levels", so the folder remembered from
    // "/levels/lvl.x" gives way to "/opt/kivo".
    SaveLevelToDisk(level, toolkit, files, PathStyle::Posix);
    toolkit.openAnswers.push_back(std::nullopt);
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{OpenDialogAt("/opt/kivo"), OpenDialogAt("/levels"),
                                               OpenDialogAt("/levels"), OpenDialogAt("/opt/kivo")}));
}

// Where the system cannot say where the program is, the first dialog starts where the system
// chooses (no folder named), nothing is reported, and a level opened sets the folder as usual.
TEST_F(Commands, WithoutTheProgramsFolderTheDialogStartsWhereTheSystemChooses) {
    // This reason must stay out of sight: the boxes compared below are the two open dialogs, with
    // no message between them.
    toolkit.folderReason = "the link is gone";
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    ASSERT_TRUE(Open("/levels/lvl.x"));
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    toolkit.openAnswers.push_back(std::nullopt);
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{OpenDialogAt(""), OpenDialogAt("/levels")}));
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
}

// An installed program's level folder is the user's, not the program's: Save to Disk writes there,
// and the dialogs start there until a file is opened or saved elsewhere.
TEST_F(Commands, AnInstalledProgramSavesToDiskInTheUsersFolderAndTheDialogsStartThere) {
    FakeToolkit installed{"/usr/bin"};
    // With a level folder that differs from the program's "/usr/bin", the paths below show which
    // of the two the commands use.
    installed.levelFolder = Result<std::string>("/home/u/.local/share/kivo");
    installed.openAnswers.push_back(std::nullopt);
    // The fixture's level is used with the other toolkit. It has no folder of its own yet, so the
    // starting folder comes from the toolkit passed in.
    OpenLevel(level, installed, reader, PathStyle::Posix);
    SaveLevelAs(level, installed, files, PathStyle::Posix);  // cancelled
    SaveLevelToDisk(level, installed, files, PathStyle::Posix);
    // The cancelled Save As left no path, so the one entry is that of Save to Disk.
    EXPECT_EQ(files.paths, std::vector<std::string>{"/home/u/.local/share/kivo/Created Levels"});
    EXPECT_EQ(files.files["/home/u/.local/share/kivo/Created Levels"], TextOf(LevelGrid{}));
    // Save to Disk shows no dialog; the boxes are those of Open and Save As.
    ASSERT_EQ(installed.boxes.size(), 2u);
    EXPECT_EQ(installed.boxes[0], OpenDialogAt("/home/u/.local/share/kivo"));
    EXPECT_EQ(installed.boxes[1].kind, "save");
    EXPECT_EQ(installed.boxes[1].defaultText, "/home/u/.local/share/kivo");
}

// A level folder that cannot be made is a failed save that names the file and why; the first
// dialog then starts where the system chooses.
TEST_F(Commands, ALevelFolderThatCannotBeMadeIsAFailedSaveToDisk) {
    // The folder and the reason given here return in the message below, where the file's name
    // "Created Levels" is added to the folder.
    toolkit.levelFolder = Result<std::string>(Failure{"/home/u/.local/share/kivo", "the folder cannot be made"});
    Change(2, 2);
    EXPECT_FALSE(SaveLevelToDisk(level, toolkit, files, PathStyle::Posix));
    // Without a folder the writer is not called at all, and the level keeps its changes.
    EXPECT_TRUE(files.paths.empty());
    EXPECT_TRUE(level.editor.Modified());
    toolkit.yesNoAnswers.push_back(true);  // the changes may go
    toolkit.openAnswers.push_back(std::nullopt);
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    // The message of the failed save comes first, then the question, since the changes are still
    // there, then the dialog.
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[0],
              (Box{"msg",
                   "The level could not be saved to \"/home/u/.local/share/kivo/Created Levels\": the folder cannot "
                   "be made",
                   "Save Error", ""}));
    EXPECT_EQ(toolkit.boxes[2], OpenDialogAt(""));
}

// The title names the level's file from an Open or a save on, until New; a failed save names nothing new.
TEST_F(Commands, TitleFollowsTheLevelsFile) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    EXPECT_EQ(Title(), "KIVO alpha");
    Open("/levels/lvl.x");
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
    Change(4, 4);
    files.refuse = true;
    EXPECT_FALSE(SaveLevelToDisk(level, toolkit, files, PathStyle::Posix));
    // The failed save changes neither part of the title: the old name stays and so does the star.
    EXPECT_EQ(Title(), "lvl.x* - KIVO alpha");
    EXPECT_TRUE(level.editor.Modified()) << "a failed save is no save";
    files.refuse = false;
    EXPECT_TRUE(SaveLevelToDisk(level, toolkit, files, PathStyle::Posix));
    EXPECT_EQ(Title(), "Created Levels - KIVO alpha");
    EXPECT_FALSE(level.editor.Modified());
    EXPECT_EQ(files.files.at("/opt/kivo/Created Levels"), TextOf(level.editor.Grid()));
    // The PSP save reads its folder from the toolkit's text answers.
    toolkit.answers = {"/media/psp"};
    EXPECT_TRUE(SaveLevelToPsp(level, toolkit, files, PathStyle::Posix));
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
    // The folder given is "/media/psp", and the command adds the fixed rest of the path. The title
    // above shows its last part, "lvl.x".
    EXPECT_EQ(level.path, "/media/psp/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x");
    // The level was saved a moment ago, so no answer to a question is needed here.
    NewLevel(level, toolkit);
    EXPECT_EQ(Title(), "KIVO alpha");
}

TEST_F(Commands, AFailedPspSaveLeavesTheLevelModified) {
    Change(4, 4);
    // Two ways to fail: here the prompt is given up with an empty answer, and below the folder is
    // given but the writer refuses.
    toolkit.answers = {""};  // cancelled
    EXPECT_FALSE(SaveLevelToPsp(level, toolkit, files, PathStyle::Posix));
    files.refuse = true;
    toolkit.answers = {"/media/psp"};
    EXPECT_FALSE(SaveLevelToPsp(level, toolkit, files, PathStyle::Posix));
    EXPECT_TRUE(level.editor.Modified());
    // Without a file the star goes after the program's name.
    EXPECT_EQ(Title(), "KIVO alpha*");
}

// The question comes only while the board holds changes; No leaves everything as it was.
TEST_F(Commands, NewAndOpenAskOnlyWhileModified) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    // An untouched level holds nothing to lose, so New goes ahead without a box.
    NewLevel(level, toolkit);
    EXPECT_TRUE(toolkit.boxes.empty());

    Change(4, 4);
    const LevelGrid changed = level.editor.Grid();
    toolkit.yesNoAnswers = {false, false};
    EXPECT_FALSE(NewLevel(level, toolkit));
    // The question is refused before the dialog opens, so the queued path is not asked for. It is
    // the same path the next Open queues, so either one leads to the same board.
    EXPECT_FALSE(Open("/levels/lvl.x"));
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, kQuestion})) << "No asks for no file";
    EXPECT_EQ(level.editor.Grid(), changed);
    EXPECT_TRUE(level.editor.CanUndo());

    // Cleared so that the next comparison covers one command's boxes.
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(Open("/levels/lvl.x"));
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, OpenDialogAt("/opt/kivo")}));
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    // Undo does not reach back past an Open to the board it replaced.
    EXPECT_FALSE(level.editor.CanUndo());

    Change(6, 6);
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(NewLevel(level, toolkit));
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{kQuestion});
    EXPECT_EQ(level.editor.Grid(), LevelGrid{});
    // The palette had slot 2 selected by Change, so this fails if New resets the board alone.
    EXPECT_EQ(level.editor.Palette(), Palette{});
}

TEST_F(Commands, ARefusedTextNamesTheFileTheLineAndColumnAndLeavesTheLevel) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    std::string bad = TextOf(PlayerAndExit());
    // The first "4" in the text has to be the player's code for this to hit the intended cell.
    bad.replace(bad.find('4'), 1, "9");  // the player's code becomes one of no tile
    reader.files["/levels/bad level"] = bad;
    Open("/levels/lvl.x");
    level.editor.Select(kPlayerSlot);
    level.editor.Click(4, 4);
    Change(5, 5);
    // One of the two changes remains after this, so the Open below meets a modified level and uses
    // up the scripted Yes.
    level.editor.Undo();
    // A level with a file, changes and undo steps, which the refused Open leaves as it was.
    const LevelState before = StateOf(level, PathStyle::Posix);
    toolkit.yesNoAnswers = {true};
    EXPECT_FALSE(Open("/levels/bad level"));
    // One dialog from the first Open, then question, dialog and message from the second.
    ASSERT_EQ(toolkit.boxes.size(), 4u);
    const Box& error = toolkit.boxes.back();
    EXPECT_EQ(error.kind, "msg");
    EXPECT_EQ(error.title, "Open Error");
    // The prompt is compared up to the word "column" and no further, so the column's number is
    // left open.
    EXPECT_TRUE(error.prompt.starts_with("The level could not be opened from \"/levels/bad level\", line 4, column "))
        << error.prompt;
    EXPECT_NE(error.prompt.find("\"9\" is not one of the sixteen tile codes"), std::string::npos) << error.prompt;
    // The text is refused before anything of the level is replaced, so board, title and the rest
    // of the state compare equal.
    EXPECT_TRUE(StateOf(level, PathStyle::Posix) == before) << "the level changed";
    EXPECT_EQ(level.path, "/levels/lvl.x");
}

TEST_F(Commands, AnOverLongPathIsShortenedInTheBoxAndWholeInItsDetails) {
    // With the slash this makes 5001 characters, far more than the 300 the message may take, and
    // the reader has no file of that name.
    const std::string path = "/" + std::string(5000, 'a');
    OpenLevelFile(level, path, toolkit, reader, PathStyle::Posix);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_LT(toolkit.boxes[0].prompt.size(), 300u);
    EXPECT_TRUE(toolkit.boxes[0].prompt.ends_with("\": No such file or directory")) << toolkit.boxes[0].prompt;
    // The details keep the full path for whoever needs it; the box shortens the path but keeps the
    // reason at its end.
    EXPECT_EQ(toolkit.details[0], "The level could not be opened from \"" + path + "\": No such file or directory");
}

// ---- Save and Save As ----------------------------------------------------------------------------

Box SaveDialog(const std::string& folder, const std::string& name) { return {"save", name, "Save Level As", folder}; }

TEST_F(Commands, SaveAsOffersTheLevelsFileAndCancelChangesNothing) {
    Change(4, 4);
    // With no answer queued the save dialog counts as cancelled, the same as the empty answer
    // given below.
    EXPECT_FALSE(SaveLevelAs(level, toolkit, files, PathStyle::Posix));  // cancelled
    EXPECT_TRUE(level.editor.Modified());
    EXPECT_TRUE(files.paths.empty());
    EXPECT_EQ(Title(), "KIVO alpha*");

    reader.files["/levels/first"] = TextOf(LevelGrid{});
    toolkit.yesNoAnswers = {true};
    Open("/levels/first");
    toolkit.saveAnswers = {std::nullopt};
    EXPECT_FALSE(SaveLevelAs(level, toolkit, files, PathStyle::Posix));
    NewLevel(level, toolkit);
    EXPECT_FALSE(SaveLevelAs(level, toolkit, files, PathStyle::Posix));
    // The offered name follows the level's file and the folder follows the last place used. A new
    // level offers "lvl.x", the opened one "first", and after New the name is "lvl.x" again while
    // the folder remains "/levels". Neither the second Save As nor New asks anything, since the
    // opened board is unchanged.
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{SaveDialog("/opt/kivo", "lvl.x"), kQuestion, OpenDialogAt("/opt/kivo"),
                                               SaveDialog("/levels", "first"), SaveDialog("/levels", "lvl.x")}));
    EXPECT_TRUE(files.paths.empty());
}

// Save As writes where the dialog says and names that file; Save then writes it again, and a level
// without a file is saved as Save As saves.
TEST_F(Commands, SaveAsNamesTheFileAndSaveWritesItAgain) {
    Change(4, 4);
    // A window title in Qt treats "[*]" as the place of the modified mark; the titles below must
    // show it as ordinary text of the name.
    toolkit.saveAnswers = {"/levels/[*] maze"};
    EXPECT_TRUE(SaveLevel(level, toolkit, files, PathStyle::Posix));
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{SaveDialog("/opt/kivo", "lvl.x")});
    EXPECT_EQ(files.files.at("/levels/[*] maze"), TextOf(level.editor.Grid()));
    EXPECT_FALSE(level.editor.Modified());
    EXPECT_EQ(Title(), "[*] maze - KIVO alpha");

    Change(5, 5);
    EXPECT_EQ(Title(), "[*] maze* - KIVO alpha");
    toolkit.boxes.clear();
    EXPECT_TRUE(SaveLevel(level, toolkit, files, PathStyle::Posix));
    EXPECT_TRUE(toolkit.boxes.empty()) << "Save asks nothing once the level has a file";
    // Both saves went to one file, the first through the dialog and the second without it.
    EXPECT_EQ(files.paths, (std::vector<std::string>{"/levels/[*] maze", "/levels/[*] maze"}));
    EXPECT_EQ(files.files.at("/levels/[*] maze"), TextOf(level.editor.Grid()));
    EXPECT_EQ(Title(), "[*] maze - KIVO alpha");

    toolkit.saveAnswers = {"/other/lvl.x"};
    EXPECT_TRUE(SaveLevelAs(level, toolkit, files, PathStyle::Posix));
    // The name and folder offered are those from before the save; "/other" takes their place once
    // the file is written.
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{SaveDialog("/levels", "[*] maze")});
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
    EXPECT_EQ(level.path, "/other/lvl.x");
}

TEST_F(Commands, AFailedSaveOrSaveAsSaysWhereAndWhyAndCountsAsNoSave) {
    toolkit.saveAnswers = {"/levels/maze"};
    // Gives the level a file while writing still works, so there is a path for the failures to
    // leave alone.
    SaveLevelAs(level, toolkit, files, PathStyle::Posix);
    Change(4, 4);
    files.refuse = true;
    toolkit.saveAnswers = {"/gone/maze"};
    toolkit.boxes.clear();
    EXPECT_FALSE(SaveLevelAs(level, toolkit, files, PathStyle::Posix));
    // This one reports "/levels/maze": the failed Save As has not moved the level to "/gone/maze".
    EXPECT_FALSE(SaveLevel(level, toolkit, files, PathStyle::Posix));
    const Box error{"msg", "The level could not be saved to \"/gone/maze\": No such file or directory", "Save Error",
                    ""};
    const Box againError{"msg", "The level could not be saved to \"/levels/maze\": No such file or directory",
                         "Save Error", ""};
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{SaveDialog("/levels", "maze"), error, againError}));
    EXPECT_TRUE(level.editor.Modified());
    EXPECT_EQ(Title(), "maze* - KIVO alpha");
    EXPECT_EQ(level.path, "/levels/maze");
}

// ---- The title ------------------------------------------------------------------------------------

TEST_F(Commands, TheTitleShowsTheNameAsItIsAndNoLineBreak) {
    // A line break, tab or other control character is shown as one U+FFFD, even where it takes two
    // or three bytes in UTF-8, as the next-line and line-separator characters do. Letters beyond
    // ASCII stay as they are. The expected title after "a" is written as two literals, since a "b"
    // directly behind the hex escape would be taken as a further digit.
    const struct {
        const char* path;
        PathStyle style;
        bool changed;
        const char* title;
    } cases[] = {
        {"", PathStyle::Posix, false, "KIVO alpha"},
        {"", PathStyle::Posix, true, "KIVO alpha*"},
        {"/l/lvl.x", PathStyle::Posix, true, "lvl.x* - KIVO alpha"},
        {"/l/[*]", PathStyle::Posix, false, "[*] - KIVO alpha"},
        {"/l/a\nb", PathStyle::Posix, false,
         "a\xEF\xBF\xBD"
         "b - KIVO alpha"},
        {"/l/tab\there\r", PathStyle::Posix, true, "tab\xEF\xBF\xBDhere\xEF\xBF\xBD* - KIVO alpha"},
        {"/l/next\xC2\x85line\xE2\x80\xA8", PathStyle::Posix, false, "next\xEF\xBF\xBDline\xEF\xBF\xBD - KIVO alpha"},
        {"/l/caf\xC3\xA9", PathStyle::Posix, false, "caf\xC3\xA9 - KIVO alpha"},
        {"C:\\l\\lvl.x", PathStyle::Windows, false, "lvl.x - KIVO alpha"},
    };
    for (const auto& c : cases) {
        EditedLevel edited;
        // The path is set directly, since the title is made from the path, the style and the
        // modified state; no file has to exist.
        edited.path = c.path;
        // This runs for the unchanged cases too, whose titles have no star: choosing a tile is not
        // a change.
        edited.editor.Select(2);
        if (c.changed) edited.editor.Click(4, 4);
        EXPECT_EQ(WindowTitle(edited, c.style), c.title) << c.path;
    }
}

// ---- Dropped files --------------------------------------------------------------------------------

TEST_F(Commands, ADroppedFileOpensAfterTheQuestionAndSeveralAreRefused) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    Change(4, 4);
    const LevelGrid changed = level.editor.Grid();
    // Two files at once are turned down before the question is asked, although the board holds
    // changes.
    EXPECT_FALSE(OpenDroppedFiles(level, {"/levels/lvl.x", "/levels/b"}, toolkit, reader, PathStyle::Posix));
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Open Error");
    EXPECT_NE(toolkit.boxes[0].prompt.find("Drop one level file"), std::string::npos) << toolkit.boxes[0].prompt;
    // No read took place, so not even the first of the two files was tried.
    EXPECT_TRUE(reader.reads.empty());

    toolkit.boxes.clear();
    // The same drop is made twice, refused once and then allowed.
    toolkit.yesNoAnswers = {false, true};
    EXPECT_FALSE(OpenDroppedFiles(level, {"/levels/lvl.x"}, toolkit, reader, PathStyle::Posix));
    EXPECT_EQ(level.editor.Grid(), changed);
    EXPECT_TRUE(OpenDroppedFiles(level, {"/levels/lvl.x"}, toolkit, reader, PathStyle::Posix));
    // Two questions and no dialog: a dropped file brings its own path.
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, kQuestion}));
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
}

TEST(LevelPaths, FileNameAndFolderOnEachSystem) {
    // The folder of a file at the root keeps its slash, "/" or "C:\", and a name without a folder
    // gives an empty one. A backslash separates with Windows paths, as a forward slash does there
    // too, but in "/home/a\b" with Posix paths it is part of the name "a\b".
    const struct {
        const char* path;
        PathStyle style;
        const char *name, *folder;
    } cases[] = {
        {"/home/alice/lvl.x", PathStyle::Posix, "lvl.x", "/home/alice"},
        {"/lvl.x", PathStyle::Posix, "lvl.x", "/"},
        {"lvl.x", PathStyle::Posix, "lvl.x", ""},
        {"/home/a\\b", PathStyle::Posix, "a\\b", "/home"},
        {"E:\\PSP\\Game\\lvl.x", PathStyle::Windows, "lvl.x", "E:\\PSP\\Game"},
        {"C:/Users/Ann/Created Levels", PathStyle::Windows, "Created Levels", "C:/Users/Ann"},
        {"C:\\lvl.x", PathStyle::Windows, "lvl.x", "C:\\"},
        {"\\\\server\\share\\lvl.x", PathStyle::Windows, "lvl.x", "\\\\server\\share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameOf(c.path, c.style), c.name) << c.path;
        EXPECT_EQ(FolderOf(c.path, c.style), c.folder) << c.path;
    }
}

}  // namespace
