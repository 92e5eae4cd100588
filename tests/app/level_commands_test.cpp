// New, Open and the saves over the edited level, with scripted answers and files kept in memory.
#include <gtest/gtest.h>

#include <map>

#include "DiscardQuestion.h"
#include "FakeToolkit.h"
#include "LevelCommands.h"
#include "LevelState.h"
#include "MemoryFiles.h"
#include "TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Files by path; any other path is missing.
class MemoryReader final : public FileReader {
public:
    std::optional<std::string> Read(const std::string& path, std::size_t maxBytes, std::string& reason) override {
        reads.push_back(path);
        limits.push_back(maxBytes);
        const auto file = files.find(path);
        if (file == files.end()) {
            reason = "No such file or directory";
            return std::nullopt;
        }
        return file->second;
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    std::vector<std::size_t> limits;
};

// A board with a player and an exit on it.
LevelGrid PlayerAndExit() {
    LevelGrid grid;
    grid.Set(3, 4, kPlayer);
    grid.Set(12, 9, kExit);
    grid.Set(5, 5, 1);
    return grid;
}

Box OpenDialogAt(const std::string& folder) { return {"open", "", std::nullopt, folder}; }

struct Commands : testing::Test {
    FakeToolkit toolkit{"/opt/kivo"};
    MemoryReader reader;
    MemoryFiles files;
    EditedLevel level;

    std::optional<Changed> Open(const std::string& path) {
        toolkit.openAnswers.push_back(path);
        return OpenLevel(level, toolkit, reader, PathStyle::Posix);
    }
    std::string Title() const { return WindowTitle(level, PathStyle::Posix); }
    // Dirt on a cell: a change to the board.
    void Change(int row, int column) {
        level.editor.Select(2);
        level.editor.Click(row, column);
    }
};

TEST_F(Commands, OpenReadsTheChosenFileWithTheLimitAndShowsEveryCell) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    level.editor.Select(kPlayerSlot);
    const auto changed = Open("/levels/lvl.x");
    ASSERT_TRUE(changed);
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{OpenDialogAt("/opt/kivo")});
    EXPECT_EQ(reader.limits, std::vector<std::size_t>{std::size_t{64} * 1024});
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    EXPECT_EQ(changed->cells.size(), 216u);
    EXPECT_FALSE(level.editor.Tiles().Enabled(kPlayerSlot));
    EXPECT_FALSE(level.editor.Tiles().Enabled(kExitSlot));
    EXPECT_EQ(level.editor.Tiles().SelectedSlot(), kBlankSlot);
    EXPECT_FALSE(level.editor.Modified());
    EXPECT_EQ(Title(), "lvl.x[*] - KIVO alpha");
}

TEST_F(Commands, TheDialogStartsWhereTheLastLevelWasOpenedOrSaved) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    Open("/levels/lvl.x");
    toolkit.openAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    NewLevel(level, toolkit);  // keeps the folder
    Open("/levels/lvl.x");
    SaveLevelToDisk(level, toolkit, files, PathStyle::Posix);
    toolkit.openAnswers.push_back(std::nullopt);
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{OpenDialogAt("/opt/kivo"), OpenDialogAt("/levels"),
                                               OpenDialogAt("/levels"), OpenDialogAt("/opt/kivo")}));
}

// Where the system cannot say where the program is, the first dialog starts where the system
// chooses (no folder named), nothing is reported, and a level opened sets the folder as usual.
TEST_F(Commands, WithoutTheProgramsFolderTheDialogStartsWhereTheSystemChooses) {
    toolkit.folderReason = "the link is gone";
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    ASSERT_TRUE(Open("/levels/lvl.x"));
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    toolkit.openAnswers.push_back(std::nullopt);
    OpenLevel(level, toolkit, reader, PathStyle::Posix);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{OpenDialogAt(""), OpenDialogAt("/levels")}));
    EXPECT_EQ(Title(), "lvl.x[*] - KIVO alpha");
}

// The title names the level's file from an Open or a save on, until New; a failed save names nothing new.
TEST_F(Commands, TitleFollowsTheLevelsFile) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    EXPECT_EQ(Title(), "KIVO alpha");
    Open("/levels/lvl.x");
    EXPECT_EQ(Title(), "lvl.x[*] - KIVO alpha");
    Change(4, 4);
    files.refuse = true;
    EXPECT_FALSE(SaveLevelToDisk(level, toolkit, files, PathStyle::Posix));
    EXPECT_EQ(Title(), "lvl.x[*] - KIVO alpha");
    EXPECT_TRUE(level.editor.Modified()) << "a failed save is no save";
    files.refuse = false;
    EXPECT_TRUE(SaveLevelToDisk(level, toolkit, files, PathStyle::Posix));
    EXPECT_EQ(Title(), "Created Levels[*] - KIVO alpha");
    EXPECT_FALSE(level.editor.Modified());
    EXPECT_EQ(files.files.at("/opt/kivo/Created Levels"), TextOf(level.editor.Grid()));
    toolkit.answers = {"/media/psp"};
    EXPECT_TRUE(SaveLevelToPsp(level, toolkit, files, PathStyle::Posix));
    EXPECT_EQ(Title(), "lvl.x[*] - KIVO alpha");
    EXPECT_EQ(level.path, "/media/psp/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x");
    NewLevel(level, toolkit);
    EXPECT_EQ(Title(), "KIVO alpha");
}

TEST_F(Commands, AFailedPspSaveLeavesTheLevelModified) {
    Change(4, 4);
    toolkit.answers = {""};  // cancelled
    EXPECT_FALSE(SaveLevelToPsp(level, toolkit, files, PathStyle::Posix));
    files.refuse = true;
    toolkit.answers = {"/media/psp"};
    EXPECT_FALSE(SaveLevelToPsp(level, toolkit, files, PathStyle::Posix));
    EXPECT_TRUE(level.editor.Modified());
    EXPECT_EQ(Title(), "KIVO alpha");
}

// The question comes only while the board holds changes; No leaves everything as it was.
TEST_F(Commands, NewAndOpenAskOnlyWhileModified) {
    reader.files["/levels/lvl.x"] = TextOf(PlayerAndExit());
    NewLevel(level, toolkit);
    EXPECT_TRUE(toolkit.boxes.empty());

    Change(4, 4);
    const LevelGrid changed = level.editor.Grid();
    toolkit.yesNoAnswers = {false, false};
    EXPECT_FALSE(NewLevel(level, toolkit));
    EXPECT_FALSE(Open("/levels/lvl.x"));
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, kQuestion})) << "No asks for no file";
    EXPECT_EQ(level.editor.Grid(), changed);
    EXPECT_TRUE(level.editor.CanUndo());

    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(Open("/levels/lvl.x"));
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, OpenDialogAt("/opt/kivo")}));
    EXPECT_EQ(level.editor.Grid(), PlayerAndExit());
    EXPECT_FALSE(level.editor.CanUndo());

    Change(6, 6);
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(NewLevel(level, toolkit));
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{kQuestion});
    EXPECT_EQ(level.editor.Grid(), LevelGrid{});
    EXPECT_EQ(level.editor.Tiles(), Palette{});
}

TEST_F(Commands, ARefusedTextNamesTheFileTheLineAndColumnAndLeavesTheLevel) {
    reader.files["/levels/lvl.x"] = TextOf(LevelGrid{});
    std::string bad = TextOf(PlayerAndExit());
    bad.replace(bad.find('4'), 1, "9");  // the player's code becomes one of no tile
    reader.files["/levels/bad level"] = bad;
    Open("/levels/lvl.x");
    level.editor.Select(kPlayerSlot);
    level.editor.Click(4, 4);
    Change(5, 5);
    level.editor.Undo();
    // A level with a file, changes and undo steps, which the refused Open leaves as it was.
    const LevelState before = StateOf(level, PathStyle::Posix);
    toolkit.yesNoAnswers = {true};
    EXPECT_FALSE(Open("/levels/bad level"));
    ASSERT_EQ(toolkit.boxes.size(), 4u);
    const Box& error = toolkit.boxes.back();
    EXPECT_EQ(error.kind, "msg");
    EXPECT_EQ(error.title, "Open Error");
    EXPECT_TRUE(error.prompt.starts_with("The level could not be opened from \"/levels/bad level\", line 4, column "))
        << error.prompt;
    EXPECT_NE(error.prompt.find("\"9\" is not one of the sixteen tile codes"), std::string::npos) << error.prompt;
    EXPECT_TRUE(StateOf(level, PathStyle::Posix) == before) << "the level changed";
    EXPECT_EQ(level.path, "/levels/lvl.x");
}

TEST_F(Commands, AnOverLongPathIsShortenedInTheBoxAndWholeInItsDetails) {
    const std::string path = "/" + std::string(5000, 'a');
    OpenLevelFile(level, path, toolkit, reader, PathStyle::Posix);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_LT(toolkit.boxes[0].prompt.size(), 300u);
    EXPECT_TRUE(toolkit.boxes[0].prompt.ends_with("\": No such file or directory")) << toolkit.boxes[0].prompt;
    EXPECT_EQ(toolkit.details[0], "The level could not be opened from \"" + path + "\": No such file or directory");
}

TEST(LevelPaths, FileNameAndFolderOnEachSystem) {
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
