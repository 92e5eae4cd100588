// Saved means the file holds this level: the level's file read again when another program may
// have changed it, the mark and the questions that follow, over files kept in memory.
#include <gtest/gtest.h>

#include <functional>

#include "app/EditedLevel.h"
#include "tests/support/DiscardQuestion.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const char* kLevelFile = "/levels/lvl.x";
constexpr const char* kDiskFile = "/opt/kivo/Created Levels";
constexpr const char* kPspFile = "/media/psp/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x";

Box FileChanged(const std::string& name) {
    return {"yesno",
            name + " was changed by another program since KIVO opened or saved it. Replace it with this level?",
            kFileChangedTitle, ""};
}

LevelGrid WithPlayer() {
    LevelGrid grid;
    grid.Set(3, 4, kPlayer);
    return grid;
}

// One editor over a disk kept in memory, which another editor may share.
struct Editor {
    explicit Editor(MemoryReader& reader, MemoryFiles& files) : level({toolkit, files, reader, PathStyle::Posix}) {}
    FakeToolkit toolkit{"/opt/kivo"};
    EditedLevel level;

    void Change(int row, int column) {
        level.Editor().Select(2);
        level.Editor().PlaceAt({row, column});
    }
    bool Open(const std::string& path) {
        toolkit.openAnswers.push_back(path);
        return level.Open().has_value();
    }
};

class OutsideChanges : public testing::Test {
protected:
    MemoryReader reader;
    MemoryFiles files{reader.files};
    std::map<std::string, std::string>& disk = reader.files;
    Editor editor{reader, files};
    EditedLevel& level = editor.level;
    FakeToolkit& toolkit = editor.toolkit;
};

// What another program does to the opened file, and whether the file then still holds the level.
struct OutsideCase {
    const char* what;
    std::function<void(std::map<std::string, std::string>& disk, std::map<std::string, std::int64_t>& times)> act;
    bool changed;
};

// The file is read again and its bytes compared: not its size or time, which a rewrite can keep.
TEST_F(OutsideChanges, TheFileReadAgainMarksTheLevelAndTheQuestionComesOnlyWhenItChanged) {
    const std::string saved = TextOf(WithPlayer());
    std::string sameSize = saved;
    sameSize[sameSize.find('4')] = '1';
    const OutsideCase cases[] = {
        {"untouched", [](auto&, auto&) {}, false},
        {"rewritten with the same bytes later",
         [&](auto& d, auto& t) {
             d[kLevelFile] = saved;
             t[kLevelFile] = 99;
         },
         false},
        {"rewritten with another level", [](auto& d, auto&) { d[kLevelFile] = TextOf(LevelGrid{}); }, true},
        {"the same size and time, one byte other", [&](auto& d, auto&) { d[kLevelFile] = sameSize; }, true},
        {"emptied", [](auto& d, auto&) { d[kLevelFile].clear(); }, true},
        {"removed", [](auto& d, auto&) { d.erase(kLevelFile); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryReader reader;
        MemoryFiles files{reader.files};
        Editor editor{reader, files};
        reader.files[kLevelFile] = saved;
        reader.times[kLevelFile] = 7;
        ASSERT_TRUE(editor.Open(kLevelFile));
        ASSERT_TRUE(editor.level.FileHeld());
        EXPECT_EQ(editor.level.FileHeld()->modified, 7) << "the time is kept beside the bytes";
        c.act(reader.files, reader.times);
        editor.toolkit.boxes.clear();

        editor.level.LookAtFile();
        EXPECT_EQ(editor.level.WindowTitle(), c.changed ? "lvl.x* - KIVO alpha" : "lvl.x - KIVO alpha");
        EXPECT_EQ(editor.level.Modified(), c.changed);
        EXPECT_FALSE(editor.level.Editor().Modified()) << "the board itself is as it was saved";
        EXPECT_EQ(editor.level.New().has_value(), !c.changed) << "No to the question";
        EXPECT_EQ(editor.toolkit.boxes, c.changed ? std::vector<Box>{kQuestion} : std::vector<Box>{});
    }
}

// The discard question reads the file itself, without waiting for the window to look at it.
TEST_F(OutsideChanges, EveryDiscardQuestionReadsTheFileFirst) {
    disk[kLevelFile] = TextOf(WithPlayer());
    ASSERT_TRUE(editor.Open(kLevelFile));
    disk[kLevelFile] = TextOf(LevelGrid{});
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {false, false, true};
    EXPECT_FALSE(level.MayDiscardChanges());
    EXPECT_FALSE(level.OpenDroppedFiles({kLevelFile}));
    EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");
    EXPECT_TRUE(editor.Open(kLevelFile)) << "Yes, then the file opened again as it now is";
    ASSERT_EQ(toolkit.boxes.size(), 4u);
    EXPECT_EQ(toolkit.boxes[2], kQuestion);
    EXPECT_EQ(level.Editor().Grid(), LevelGrid{});
    EXPECT_EQ(level.WindowTitle(), "lvl.x - KIVO alpha");
}

// No writes nothing and leaves the mark, and the next save asks again; Yes writes the level.
TEST_F(OutsideChanges, SaveOntoAChangedFileAsksAndOnlyYesReplacesIt) {
    disk[kLevelFile] = TextOf(LevelGrid{});
    ASSERT_TRUE(editor.Open(kLevelFile));
    editor.Change(5, 5);
    const std::string theirs = TextOf(WithPlayer());
    disk[kLevelFile] = theirs;
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {false};
    EXPECT_FALSE(level.Save());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{FileChanged("lvl.x")});
    EXPECT_EQ(disk[kLevelFile], theirs);
    EXPECT_TRUE(files.paths.empty());
    EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");

    level.Editor().Undo();  // the board as it was opened: only the file makes it unsaved now
    EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");
    toolkit.boxes.clear();
    toolkit.yesNoAnswers = {true};
    EXPECT_TRUE(level.Save());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{FileChanged("lvl.x")});
    EXPECT_EQ(disk[kLevelFile], TextOf(LevelGrid{}));
    EXPECT_EQ(level.WindowTitle(), "lvl.x - KIVO alpha");

    toolkit.boxes.clear();
    EXPECT_TRUE(level.Save());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{}) << "the file holds what this editor wrote";
}

// Each kind of save onto a file this editor knows asks once another program changed it: the
// level's own file, and the files Save to Disk and Save to PSP last wrote, though the level has
// since been saved elsewhere. One that another program removed is written again, with no question.
TEST_F(OutsideChanges, EverySaveOntoAKnownFileAsksFirst) {
    const struct {
        const char* what;
        std::function<void(Editor&)> before;
        std::function<bool(Editor&)> save;
        const char* path;
        const char* name;
    } cases[] = {
        {"Save, the level's file", [](Editor& e) { e.Open(kLevelFile); }, [](Editor& e) { return e.level.Save(); },
         kLevelFile, "lvl.x"},
        {"Save As, the level's file", [](Editor& e) { e.Open(kLevelFile); },
         [](Editor& e) {
             e.toolkit.saveAnswers = {kLevelFile};
             return e.level.SaveAs();
         },
         kLevelFile, "lvl.x"},
        {"Save to Disk, saved elsewhere since",
         [](Editor& e) {
             e.level.SaveToDisk();
             e.toolkit.saveAnswers = {"/levels/other"};
             e.level.SaveAs();
         },
         [](Editor& e) { return e.level.SaveToDisk(); }, kDiskFile, "Created Levels"},
        {"Save to PSP, saved elsewhere since",
         [](Editor& e) {
             e.toolkit.answers = {"/media/psp"};
             e.level.SaveToPsp();
             e.toolkit.saveAnswers = {"/levels/other"};
             e.level.SaveAs();
         },
         [](Editor& e) {
             e.toolkit.answers = {"/media/psp"};
             return e.level.SaveToPsp();
         },
         kPspFile, "lvl.x"},
    };
    enum class Outside { ChangedThenNo, ChangedThenYes, Removed };
    for (const auto& c : cases) {
        for (const Outside outside : {Outside::ChangedThenNo, Outside::ChangedThenYes, Outside::Removed}) {
            const bool removed = outside == Outside::Removed, yes = outside == Outside::ChangedThenYes;
            SCOPED_TRACE(std::string(c.what) + (removed ? ", removed" : yes ? ", changed, Yes" : ", changed, No"));
            MemoryReader reader;
            MemoryFiles files{reader.files};
            Editor editor{reader, files};
            reader.files[kLevelFile] = TextOf(LevelGrid{});
            c.before(editor);
            editor.Change(4, 4);
            const std::string theirs = "changed by another program\n";
            if (removed)
                reader.files.erase(c.path);
            else
                reader.files[c.path] = theirs;
            editor.toolkit.boxes.clear();
            files.paths.clear();
            editor.toolkit.yesNoAnswers = {yes};
            EXPECT_EQ(c.save(editor), removed || yes);
            if (removed) {
                for (const Box& box : editor.toolkit.boxes) EXPECT_NE(box.kind, "yesno") << box.prompt;
            } else {
                ASSERT_FALSE(editor.toolkit.boxes.empty());
                EXPECT_EQ(editor.toolkit.boxes.back(), FileChanged(c.name));
            }
            EXPECT_EQ(reader.files[c.path], removed || yes ? TextOf(editor.level.Editor().Grid()) : theirs);
            EXPECT_EQ(files.paths.size(), removed || yes ? 1u : 0u);
            editor.level.LookAtFile();
            EXPECT_EQ(editor.level.Modified(), !(removed || yes));
        }
    }
}

// A file this editor never read or wrote is replaced as any save replaces a file, without a
// question; so is one that still holds what this editor last wrote there.
TEST_F(OutsideChanges, AFileNeverReadOrWrittenHereIsReplacedWithoutAQuestion) {
    disk[kDiskFile] = "an older level\n";
    disk["/levels/theirs"] = "their level\n";
    editor.Change(4, 4);
    EXPECT_TRUE(level.SaveToDisk());
    editor.Change(5, 5);
    toolkit.saveAnswers = {"/levels/theirs"};
    EXPECT_TRUE(level.SaveAs());
    editor.Change(6, 6);
    EXPECT_TRUE(level.SaveToDisk()) << "still what this editor wrote there";
    for (const Box& box : toolkit.boxes) EXPECT_NE(box.kind, "yesno") << box.prompt;
    EXPECT_EQ(disk[kDiskFile], TextOf(level.Editor().Grid()));
    EXPECT_NE(disk["/levels/theirs"], "their level\n");
}

// Two editors saving "Created Levels" in turn: the first finds its file changed, and is asked
// before it drops its level; the second, whose level the file holds, is not.
TEST_F(OutsideChanges, TwoEditorsSavingToDiskInTurn) {
    Editor second{reader, files};
    editor.Change(4, 4);
    ASSERT_TRUE(level.SaveToDisk());
    second.Change(8, 8);
    ASSERT_TRUE(second.level.SaveToDisk());
    EXPECT_TRUE(second.toolkit.boxes.empty()) << "a file the second editor never read or wrote";

    level.LookAtFile();
    second.level.LookAtFile();
    EXPECT_EQ(level.WindowTitle(), "Created Levels* - KIVO alpha");
    EXPECT_EQ(second.level.WindowTitle(), "Created Levels - KIVO alpha");
    EXPECT_FALSE(level.MayDiscardChanges());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{kQuestion});
    EXPECT_TRUE(second.level.MayDiscardChanges());
    EXPECT_TRUE(second.toolkit.boxes.empty());

    toolkit.yesNoAnswers = {false};
    EXPECT_FALSE(level.SaveToDisk());
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kQuestion, FileChanged("Created Levels")}));
    EXPECT_EQ(disk[kDiskFile], TextOf(second.level.Editor().Grid()));
}

// New forgets the level's file; a file opened and then left for another is forgotten too, so
// nothing is asked of it.
TEST_F(OutsideChanges, OnlyTheLevelsOwnFileMarksTheTitle) {
    disk[kLevelFile] = TextOf(LevelGrid{});
    disk["/levels/second"] = TextOf(WithPlayer());
    ASSERT_TRUE(editor.Open(kLevelFile));
    ASSERT_TRUE(editor.Open("/levels/second"));
    disk[kLevelFile] = "changed by another program\n";
    level.LookAtFile();
    EXPECT_EQ(level.WindowTitle(), "second - KIVO alpha");
    disk["/levels/second"] = "changed by another program\n";
    toolkit.yesNoAnswers = {true};
    ASSERT_TRUE(level.New());
    disk.erase("/levels/second");
    level.LookAtFile();
    EXPECT_EQ(level.WindowTitle(), "KIVO alpha");
}

}  // namespace
