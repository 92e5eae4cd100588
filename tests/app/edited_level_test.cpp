// New, Open and the saves over the edited level, with scripted answers and files kept in memory.
#include <gtest/gtest.h>

#include <map>

#include "app/EditedLevel.h"
#include "tests/support/DiscardQuestion.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/LevelState.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/TextOf.h"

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

// A Box is filled in the order kind, prompt, title, default text. For a dialog the last field
// carries the folder it starts in, and an open dialog is recorded without a title.
Box OpenDialogAt(const std::string& folder) { return {"open", "", std::nullopt, folder}; }

// A fresh level for each test, with its surroundings. The level works on the toolkit, files and
// reader declared above it, so answers scripted later in a test still reach it, and those members
// have to stay ahead of it in this order.
struct Commands : testing::Test {
    FakeToolkit toolkit{"/opt/kivo"};
    MemoryReader reader;
    MemoryFiles files{reader.files};  // what is saved is there to read, as on a disk
    EditedLevel level{{toolkit, files, reader, PathStyle::Posix}};

    // Queues the path as the dialog's answer and then runs the command, so the call goes through
    // the same question and dialog as a user's Open. An empty result means that no level was
    // opened.
    std::optional<Changed> Open(const std::string& path) {
        toolkit.openAnswers.push_back(path);
        return level.Open();
    }
    std::string Title() const { return level.WindowTitle(); }
    // Dirt on a cell: a change to the board.
    void Change(int row, int column) {
        // Selecting first makes the placed tile the one of slot 2, whatever an earlier step or an
        // Open left selected.
        level.Editor().Select(2);
        level.Editor().PlaceAt({row, column});
    }
};

TEST_F(Commands, OpenReadsTheChosenFileWithTheLimitAndShowsEveryCell) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    // The player slot is selected beforehand so that the blank slot found selected at the end
    // shows that Open reset the choice.
    level.Editor().Select(kPlayerSlot);
    const auto changed = Open("/levels/lvl.x");
    ASSERT_TRUE(changed);
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{OpenDialogAt("/opt/kivo")});
    // The reader is told to accept at most 64 * 1024 = 65536 bytes, so the limit is set by the
    // command and not by the reader.
    EXPECT_EQ(reader.limits, std::vector<std::size_t>{std::size_t{64} * 1024});
    EXPECT_EQ(level.Editor().Grid(), PlayerAndExit());
    // All 216 cells are reported for redrawing, although just three are set on this board: the old
    // picture may differ from the new one anywhere.
    EXPECT_EQ(changed->cells.size(), 216u);
    // The loaded board already holds a player and an exit, so neither can be chosen for a second
    // one.
    EXPECT_FALSE(level.Editor().Palette().Enabled(kPlayerSlot));
    EXPECT_FALSE(level.Editor().Palette().Enabled(kExitSlot));
    EXPECT_EQ(level.Editor().Palette().SelectedSlot(), kBlankSlot);
    EXPECT_FALSE(level.Editor().Modified());
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
}

TEST_F(Commands, TheDialogStartsWhereTheLastLevelWasOpenedOrSaved) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    Open("/levels/lvl.x");
    toolkit.openAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    level.Open();
    // The board was just loaded and holds no changes, so New asks nothing and adds no box to the
    // list checked below.
    level.New();  // keeps the folder
    Open("/levels/lvl.x");
    // This writes to "/opt/kivo/Created Levels", which moves the starting folder from "/levels"
    // back to "/opt/kivo" for the last dialog.
    level.SaveToDisk();
    toolkit.openAnswers.push_back(std::nullopt);
    level.Open();
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{OpenDialogAt("/opt/kivo"), OpenDialogAt("/levels"),
                                               OpenDialogAt("/levels"), OpenDialogAt("/opt/kivo")}));
}

// Where the system cannot say where the program is, the first dialog starts where the system
// chooses (no folder named), nothing is reported, and a level opened sets the folder as usual.
TEST_F(Commands, WithoutTheProgramsFolderTheDialogStartsWhereTheSystemChooses) {
    // The reason is scripted but must not reach the user: the list of boxes below holds the two
    // open dialogs and no message.
    toolkit.folderReason = "the link is gone";
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    ASSERT_TRUE(Open("/levels/lvl.x"));
    EXPECT_EQ(level.Editor().Grid(), PlayerAndExit());
    toolkit.openAnswers.push_back(std::nullopt);
    level.Open();
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{OpenDialogAt(""), OpenDialogAt("/levels")}));
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
}

// An installed program's level folder is the user's, not the program's: Save to Disk writes there,
// and the dialogs start there until a file is opened or saved elsewhere.
TEST_F(Commands, AnInstalledProgramSavesToDiskInTheUsersFolderAndTheDialogsStartThere) {
    // The program's folder and the level folder differ here, so "/usr/bin" in a box or a saved
    // path would show that the wrong one was used.
    FakeToolkit installed{"/usr/bin"};
    installed.levelFolder = Result<std::string>("/home/u/.local/share/kivo");
    // Hides the fixture's level, which is tied to the other toolkit. The files and the reader are
    // still the fixture's.
    EditedLevel level{{installed, files, reader, PathStyle::Posix}};
    installed.openAnswers.push_back(std::nullopt);
    level.Open();
    level.SaveAs();  // cancelled
    level.SaveToDisk();
    // One path in the list also shows that the cancelled Save As wrote nothing.
    EXPECT_EQ(files.paths, std::vector<std::string>{"/home/u/.local/share/kivo/Created Levels"});
    EXPECT_EQ(files.files["/home/u/.local/share/kivo/Created Levels"], TextOf(LevelGrid{}));
    // The two boxes belong to Open and Save As; Save to Disk picks its file without a dialog.
    ASSERT_EQ(installed.boxes.size(), 2u);
    EXPECT_EQ(installed.boxes[0], OpenDialogAt("/home/u/.local/share/kivo"));
    EXPECT_EQ(installed.boxes[1].kind, "save");
    EXPECT_EQ(installed.boxes[1].defaultText, "/home/u/.local/share/kivo");
}

// A level folder that cannot be made is a failed save that names the file and why; the first
// dialog then starts where the system chooses.
TEST_F(Commands, ALevelFolderThatCannotBeMadeIsAFailedSaveToDisk) {
    // The failure carries a folder and a reason. The message below is built from both, with the
    // file's name "Created Levels" added to the folder.
    toolkit.levelFolder = Result<std::string>(Failure{"/home/u/.local/share/kivo", "the folder cannot be made"});
    Change(2, 2);
    EXPECT_FALSE(level.SaveToDisk());
    // The save stops before it reaches the writer, so no path is recorded and the level still
    // counts as modified.
    EXPECT_TRUE(files.paths.empty());
    EXPECT_TRUE(level.Editor().Modified());
    toolkit.yesNoAnswers.push_back(true);  // the changes may go
    toolkit.openAnswers.push_back(std::nullopt);
    level.Open();
    // In order: the failed save's message, the question about the changes, which the failure left
    // in place, and the open dialog.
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
    EXPECT_FALSE(level.SaveToDisk());
    // The star follows the file's name, and the name is still that of the opened file, not of the
    // file that could not be written.
    EXPECT_EQ(Title(), "lvl.x* - KIVO alpha");
    EXPECT_TRUE(level.Editor().Modified()) << "a failed save is no save";
    files.refuse = false;
    EXPECT_TRUE(level.SaveToDisk());
    EXPECT_EQ(Title(), "Created Levels - KIVO alpha");
    EXPECT_FALSE(level.Editor().Modified());
    // The written text is compared with the board as it is now, so the save must hold the change
    // made after the Open.
    EXPECT_EQ(files.files.at("/opt/kivo/Created Levels"), TextOf(level.Editor().Grid()));
    // Save to PSP takes its folder from this scripted text answer and not from a save dialog.
    toolkit.answers = {"/media/psp"};
    EXPECT_TRUE(level.SaveToPsp());
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
    // The answer gives just the start of the path, "/media/psp"; the save adds the rest, down to
    // "lvl.x". That last part is what the title shows.
    EXPECT_EQ(level.Path(), "/media/psp/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x");
    // The save just before cleared the changes, so New goes ahead without a scripted yes or no.
    level.New();
    EXPECT_EQ(Title(), "KIVO alpha");
}

TEST_F(Commands, AFailedPspSaveLeavesTheLevelModified) {
    Change(4, 4);
    // An empty answer counts as a cancel. The second attempt gives a real folder and fails in the
    // writer instead, so both ways of not saving are covered.
    toolkit.answers = {""};  // cancelled
    EXPECT_FALSE(level.SaveToPsp());
    files.refuse = true;
    toolkit.answers = {"/media/psp"};
    EXPECT_FALSE(level.SaveToPsp());
    EXPECT_TRUE(level.Editor().Modified());
    // The level has gained no file from either attempt, so the star stands after the program's
    // name.
    EXPECT_EQ(Title(), "KIVO alpha*");
}

// The question comes only while the board holds changes; No leaves everything as it was.
TEST_F(Commands, NewAndOpenAskOnlyWhileModified) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    level.New();
    EXPECT_TRUE(toolkit.boxes.empty());

    Change(4, 4);
    const LevelGrid changed = level.Editor().Grid();
    // One No for New and one for Open.
    toolkit.yesNoAnswers = {false, false};
    EXPECT_FALSE(level.New());
    // The No comes before any dialog, so the path queued by this call is not asked for. The next
    // Open queues the same path, so its result does not depend on which of the two is taken.
    EXPECT_FALSE(Open("/levels/lvl.x"));
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, kQuestion})) << "No asks for no file";
    EXPECT_EQ(level.Editor().Grid(), changed);
    EXPECT_TRUE(level.Editor().CanUndo());

    // Emptying the record lets the next check list just the boxes of the step that follows.
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(Open("/levels/lvl.x"));
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, OpenDialogAt("/opt/kivo")}));
    EXPECT_EQ(level.Editor().Grid(), PlayerAndExit());
    // The undo steps belong to the board that was replaced, so an Open ends them; after a refused
    // Open, above, they are still there.
    EXPECT_FALSE(level.Editor().CanUndo());

    Change(6, 6);
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(level.New());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{kQuestion});
    EXPECT_EQ(level.Editor().Grid(), LevelGrid{});
    // Change selected slot 2, so equality with a fresh palette shows that New resets the selection
    // as well as the board.
    EXPECT_EQ(level.Editor().Palette(), Palette{});
}

TEST_F(Commands, ARefusedTextNamesTheFileTheLineAndColumnAndLeavesTheLevel) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    std::string bad = TextOf(PlayerAndExit());
    // This relies on the player's code being the first "4" in the text.
    bad.replace(bad.find('4'), 1, "9");  // the player's code becomes one of no tile
    reader.files["/levels/bad level"] = bad;
    Open("/levels/lvl.x");
    level.Editor().Select(kPlayerSlot);
    level.Editor().PlaceAt({4, 4});
    Change(5, 5);
    // Undoing the second change leaves the first on the board, so the level is still modified and
    // the next Open has to ask.
    level.Editor().Undo();
    // A level with a file, changes and undo steps, which the refused Open leaves as it was.
    const LevelState before = StateOf(level);
    toolkit.yesNoAnswers = {true};
    EXPECT_FALSE(Open("/levels/bad level"));
    // The first Open gave one dialog; the second gave the question, the dialog and the message
    // looked at here.
    ASSERT_EQ(toolkit.boxes.size(), 4u);
    const Box& error = toolkit.boxes.back();
    EXPECT_EQ(error.kind, "msg");
    EXPECT_EQ(error.title, "Open Error");
    // The check stops before the column's number, so the test fixes the line and the reason but
    // not the exact column.
    EXPECT_TRUE(error.prompt.starts_with("The level could not be opened from \"/levels/bad level\", line 4, column "))
        << error.prompt;
    EXPECT_NE(error.prompt.find("\"9\" is not one of the sixteen tile codes"), std::string::npos) << error.prompt;
    EXPECT_TRUE(StateOf(level) == before) << "the level changed";
    EXPECT_EQ(level.Path(), "/levels/lvl.x");
}

TEST_F(Commands, AnOverLongPathIsShortenedInTheBoxAndWholeInItsDetails) {
    // The path is 5001 characters long and no such file is in the reader, so opening it fails with
    // a message that has to carry the path.
    const std::string path = "/" + std::string(5000, 'a');
    // OpenFile takes the path directly, without a dialog, which is why the message is the one box.
    level.OpenFile(path);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_LT(toolkit.boxes[0].prompt.size(), 300u);
    // The shortening takes characters from the path and leaves the reason whole at the end, while
    // the details keep the full sentence.
    EXPECT_TRUE(toolkit.boxes[0].prompt.ends_with("\": No such file or directory")) << toolkit.boxes[0].prompt;
    EXPECT_EQ(toolkit.details[0], "The level could not be opened from \"" + path + "\": No such file or directory");
}

// ---- Save and Save As ----------------------------------------------------------------------------

Box SaveDialog(const std::string& folder, const std::string& name) { return {"save", name, "Save Level As", folder}; }

TEST_F(Commands, SaveAsOffersTheLevelsFileAndCancelChangesNothing) {
    Change(4, 4);
    // No save answer is queued, which the fake dialog treats like the explicit empty answer used
    // further down.
    EXPECT_FALSE(level.SaveAs());  // cancelled
    EXPECT_TRUE(level.Editor().Modified());
    EXPECT_TRUE(files.paths.empty());
    EXPECT_EQ(Title(), "KIVO alpha*");

    reader.files["/levels/first"] = TextOf(LevelGrid{});
    toolkit.yesNoAnswers = {true};
    Open("/levels/first");
    toolkit.saveAnswers = {std::nullopt};
    EXPECT_FALSE(level.SaveAs());
    level.New();
    EXPECT_FALSE(level.SaveAs());
    // Each dialog offers the level's name and folder at that moment: "lvl.x" in the program's
    // folder at first, "first" in "/levels" after the Open. After New the name is "lvl.x" again
    // but the folder stays "/levels". The single question comes from the Open, the one step that
    // met a changed board.
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{SaveDialog("/opt/kivo", "lvl.x"), kQuestion, OpenDialogAt("/opt/kivo"),
                                               SaveDialog("/levels", "first"), SaveDialog("/levels", "lvl.x")}));
    EXPECT_TRUE(files.paths.empty());
}

// Save As writes where the dialog says and names that file; Save then writes it again, and a level
// without a file is saved as Save As saves.
TEST_F(Commands, SaveAsNamesTheFileAndSaveWritesItAgain) {
    Change(4, 4);
    // Qt reads "[*]" in a window title as the place for its modified mark, so this name checks
    // that the title keeps the characters as part of the name.
    toolkit.saveAnswers = {"/levels/[*] maze"};
    EXPECT_TRUE(level.Save());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{SaveDialog("/opt/kivo", "lvl.x")});
    EXPECT_EQ(files.files.at("/levels/[*] maze"), TextOf(level.Editor().Grid()));
    EXPECT_FALSE(level.Editor().Modified());
    EXPECT_EQ(Title(), "[*] maze - KIVO alpha");

    Change(5, 5);
    EXPECT_EQ(Title(), "[*] maze* - KIVO alpha");
    toolkit.boxes.clear();
    EXPECT_TRUE(level.Save());
    EXPECT_TRUE(toolkit.boxes.empty()) << "Save asks nothing once the level has a file";
    // The same path twice: once from the dialog, once from the Save that went straight to the
    // known file.
    EXPECT_EQ(files.paths, (std::vector<std::string>{"/levels/[*] maze", "/levels/[*] maze"}));
    EXPECT_EQ(files.files.at("/levels/[*] maze"), TextOf(level.Editor().Grid()));
    EXPECT_EQ(Title(), "[*] maze - KIVO alpha");

    toolkit.saveAnswers = {"/other/lvl.x"};
    EXPECT_TRUE(level.SaveAs());
    // The dialog offers the file the level had before this save; the new path counts from the save
    // on.
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{SaveDialog("/levels", "[*] maze")});
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
    EXPECT_EQ(level.Path(), "/other/lvl.x");
}

TEST_F(Commands, AFailedSaveOrSaveAsSaysWhereAndWhyAndCountsAsNoSave) {
    toolkit.saveAnswers = {"/levels/maze"};
    // A first, successful save gives the level the file that the failures below must leave in
    // place.
    level.SaveAs();
    Change(4, 4);
    files.refuse = true;
    toolkit.saveAnswers = {"/gone/maze"};
    toolkit.boxes.clear();
    EXPECT_FALSE(level.SaveAs());
    // Save goes to "/levels/maze", not "/gone/maze", which shows that the failed Save As did not
    // become the level's file.
    EXPECT_FALSE(level.Save());
    const Box error{"msg", "The level could not be saved to \"/gone/maze\": No such file or directory", "Save Error",
                    ""};
    const Box againError{"msg", "The level could not be saved to \"/levels/maze\": No such file or directory",
                         "Save Error", ""};
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{SaveDialog("/levels", "maze"), error, againError}));
    EXPECT_TRUE(level.Editor().Modified());
    EXPECT_EQ(Title(), "maze* - KIVO alpha");
    EXPECT_EQ(level.Path(), "/levels/maze");
}

TEST_F(Commands, SaveAsOffersLevelsFirstThenEveryFile) {
    toolkit.saveAnswers = {"/levels/maze.x"};
    level.SaveAs();
    // The second call is made with a file already known and no answer queued; it is cancelled, but
    // the types it offered are still recorded.
    level.SaveAs();
    // An empty extension stands for files of all names.
    const std::vector<FileType> types{{"Levels", "x"}, {"All files", ""}};
    EXPECT_EQ(toolkit.saveTypes, (std::vector<std::vector<FileType>>{types, types}));
}

// ---- Save Picture -----------------------------------------------------------------------------

TEST_F(Commands, PictureFileNameIsTheLevelsNameWithPngForItsExtension) {
    // Just the last extension is replaced, so "my.maze.x" gives "my.maze.png". A dot that begins
    // the name starts no extension, so ".x" becomes ".x.png", and a dot in a folder, as in
    // "/levels.old/maze", plays no part. The extension's case does not matter: "Maze.X" gives
    // "Maze.png".
    const struct {
        const char* path;
        PathStyle style;
        const char* name;
    } cases[] = {
        {"", PathStyle::Posix, "lvl.png"},  // a level without a file is "lvl.x" to Save As
        {"/levels/lvl.x", PathStyle::Posix, "lvl.png"},
        {"/levels/Created Levels", PathStyle::Posix, "Created Levels.png"},
        {"/levels/my.maze.x", PathStyle::Posix, "my.maze.png"},
        {"/levels/.x", PathStyle::Posix, ".x.png"},
        {"/levels.old/maze", PathStyle::Posix, "maze.png"},
        {"C:\\Levels.d\\Maze.X", PathStyle::Windows, "Maze.png"},
    };
    for (const auto& c : cases) {
        EditedLevel edited({toolkit, files, reader, c.style});
        // An empty path stands for a level without a file, so nothing is opened for it.
        if (*c.path != '\0') {
            reader.files[c.path] = TextOf(LevelGrid{});
            ASSERT_TRUE(edited.OpenFile(c.path)) << c.path;
        }
        EXPECT_EQ(edited.PictureFileName(), c.name) << c.path;
    }
}

// The picture goes where the dialog says, which starts where Save As does; the level keeps its
// file and its changes. Cancel makes no picture at all.
TEST_F(Commands, SavePictureWritesThePngWhereTheDialogSaysAndLeavesTheLevel) {
    // Counts the calls of the picture maker, to show that a cancelled dialog asks for no picture:
    // the dialog has to come before the work.
    int made = 0;
    const auto png = [&made] {
        ++made;
        // The length is passed because the text holds a zero byte after its first 8 bytes; a
        // string made from the pointer alone would end there and the check of the written bytes
        // would miss the rest.
        return std::string("\x89PNG\r\n\x1a\n\0picture", 17);
    };
    EXPECT_FALSE(level.SavePicture(png));  // cancelled
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(files.paths.empty());

    reader.files["/levels/maze.x"] = TextOf(PlayerAndExit());
    Open("/levels/maze.x");
    Change(4, 4);
    toolkit.saveAnswers = {"/pictures/maze.png"};
    EXPECT_TRUE(level.SavePicture(png));
    EXPECT_EQ(files.paths, std::vector<std::string>{"/pictures/maze.png"});
    EXPECT_EQ(files.files.at("/pictures/maze.png"), png());
    // The name and the folder follow the level: "lvl.png" in the program's folder while it has no
    // file, then "maze.png" in "/levels" once "/levels/maze.x" is open.
    const Box first{"save", "lvl.png", "Save Level Picture", "/opt/kivo"};
    const Box second{"save", "maze.png", "Save Level Picture", "/levels"};
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{first, OpenDialogAt("/opt/kivo"), second}));
    const std::vector<FileType> types{{"PNG pictures", "png"}, {"All files", ""}};
    EXPECT_EQ(toolkit.saveTypes, (std::vector<std::vector<FileType>>{types, types}));
    EXPECT_EQ(level.Path(), "/levels/maze.x");
    // A picture is no save of the level, so the change made above still counts and the star stays
    // in the title.
    EXPECT_TRUE(level.Editor().Modified());
    EXPECT_EQ(Title(), "maze.x* - KIVO alpha");
}

TEST_F(Commands, AFailedPictureSaysWhereAndWhy) {
    files.refuse = true;
    toolkit.saveAnswers = {"/gone/lvl.png"};
    EXPECT_FALSE(level.SavePicture([] { return std::string("png"); }));
    // The first box is the save dialog and the second the message, which speaks of the picture and
    // not of the level.
    ASSERT_EQ(toolkit.boxes.size(), 2u);
    EXPECT_EQ(toolkit.boxes[1],
              (Box{"msg", "The picture could not be saved to \"/gone/lvl.png\": No such file or directory",
                   "Save Error", ""}));
}

// ---- The title ------------------------------------------------------------------------------------

TEST_F(Commands, TheTitleShowsTheNameAsItIsAndNoLineBreak) {
    // Line breaks and other control characters become U+FFFD, one for each character: the newline,
    // tab and carriage return, and also the next-line and line-separator characters, which take
    // two and three bytes. Other text beyond ASCII, as in the "caf" case, passes unchanged. One
    // expected title is split into two literals because a "b" right after the hex escape would be
    // read as one more digit of it.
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
        EditedLevel edited({toolkit, files, reader, c.style});
        if (*c.path != '\0') {
            reader.files[c.path] = TextOf(LevelGrid{});
            ASSERT_TRUE(edited.OpenFile(c.path)) << c.path;
        }
        // Selecting is done in every case, so the cases without a change also show that a
        // selection alone puts no star in the title.
        edited.Editor().Select(2);
        if (c.changed) edited.Editor().PlaceAt({4, 4});
        EXPECT_EQ(edited.WindowTitle(), c.title) << c.path;
    }
}

// ---- Dropped files --------------------------------------------------------------------------------

TEST_F(Commands, ADroppedFileOpensAfterTheQuestionAndSeveralAreRefused) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    Change(4, 4);
    const LevelGrid changed = level.Editor().Grid();
    // The refusal comes before the question: the board is modified, yet the message is the one
    // box.
    EXPECT_FALSE(level.OpenDroppedFiles({"/levels/lvl.x", "/levels/b"}));
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Open Error");
    EXPECT_NE(toolkit.boxes[0].prompt.find("Drop one level file"), std::string::npos) << toolkit.boxes[0].prompt;
    // Neither of the two files was read, so the refusal does not fall back to opening the first.
    EXPECT_TRUE(reader.reads.empty());

    toolkit.boxes.clear();
    // The first drop is answered No and the second Yes, with the same file both times.
    toolkit.yesNoAnswers = {false, true};
    EXPECT_FALSE(level.OpenDroppedFiles({"/levels/lvl.x"}));
    EXPECT_EQ(level.Editor().Grid(), changed);
    EXPECT_TRUE(level.OpenDroppedFiles({"/levels/lvl.x"}));
    // There is no open dialog between the questions, since the drop itself names the file.
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, kQuestion}));
    EXPECT_EQ(level.Editor().Grid(), PlayerAndExit());
    EXPECT_EQ(Title(), "lvl.x - KIVO alpha");
}

TEST(LevelPaths, FileNameAndFolderOnEachSystem) {
    // A file at the root keeps the separator in its folder: "/lvl.x" gives "/" and "C:\lvl.x"
    // gives "C:\". A bare name has an empty folder. With Posix paths a backslash is an ordinary
    // character of the name, while with Windows paths both kinds of slash separate.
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
