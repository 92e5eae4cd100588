// The two save commands: what they ask, where they write, and what a failed save leaves behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

#include "FakeToolkit.h"
#include "LevelFile.h"
#include "LevelText.h"
#include "PlaceTile.h"
#include "SaveCommands.h"
#include "TempFolder.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The expected boxes below are compared whole with what the commands show, so every space and odd
// spelling in these texts counts. The hint has a second role: an answer equal to it is treated as
// no answer.
const std::string kHint = "Just enter the letter of the drive. Not x:\\ , where x is the drive letter.";
const Box kDriveQuestion{"input", "Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", kHint};
const Box kNoDrive{"msg", "Error! You did not specify the drive letter of the psp.", "Save Error", ""};
const Box kNote{"msg",
                "Note: Before saveing this file, you MUST create a new folder named: lvl5 , in the folder: levels , "
                "otherwise you get an error.",
                "Note!", ""};

// Expected bytes come from the same WriteLevelText that writes a level, so a comparison with this
// shows that a save passes the text on unchanged. It cannot show that the format itself is right.
std::string TextOf(const LevelGrid& grid) {
    MemoryText text;
    WriteLevelText(grid, text);
    return text.Text();
}

// Records the paths asked for and keeps each file's text in memory.
class RecordingFileSystem final : public FileSystem {
public:
    // The path is recorded as soon as a file is asked for, so an empty `paths` proves that no file
    // was even attempted. Indexing the map makes the entry at once, with empty text until the file
    // is closed.
    std::unique_ptr<TextFile> CreateTextFile(const std::string& path) override {
        paths.push_back(path);
        return std::make_unique<File>(files[path]);
    }
    std::vector<std::string> paths;
    std::map<std::string, std::string> files;

private:
    struct File final : TextFile {
        explicit File(std::string& target) : target(target) {}
        void write(std::string_view text) override { buffer.write(text); }
        void Writeline(std::string_view text) override { buffer.Writeline(text); }
        void WriteBlankLines(int count) override { buffer.WriteBlankLines(count); }
        // Text reaches the map only here. A save that forgot to close its file would leave an
        // empty entry and fail the comparison of contents.
        void Close() override { target = buffer.Text(); }
        // Refers to the entry inside `files`. Adding further paths is harmless because std::map
        // keeps its elements in place, but the file must not outlive the RecordingFileSystem that
        // made it.
        std::string& target;
        MemoryText buffer;
    };
};

// The answer is neither trimmed, checked nor changed in case: "E" gives "E:\PSP\..." and "E:"
// gives "E::\PSP\...". The last answer in the list ends in "!" instead of ".", so it is not the
// hint, yet it too is simply put in front.
TEST(PspPath, AnswerIsUsedExactlyAsTyped) {
    const char* tail = ":\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x";
    for (std::string answer :
         {"E", "e", "E:", " E", "Just enter the letter of the drive. Not x:\\ , where x is the drive letter!"})
        EXPECT_EQ(PspLevelPath(answer, PathStyle::Windows), answer + tail);
    // In Posix style the answer is a mount folder, so it is joined with "/" and no colon is added.
    EXPECT_EQ(PspLevelPath("/media/alice/PSP", PathStyle::Posix),
              "/media/alice/PSP/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x");
    EXPECT_EQ(DiskLevelPath("C:\\Editor", PathStyle::Windows), "C:\\Editor\\Created Levels");
    EXPECT_EQ(DiskLevelPath("/opt/kivo", PathStyle::Posix), "/opt/kivo/Created Levels");
}

struct PspCase {
    const char* name;
    std::string answer;  // FakeToolkit::kConfirmHint confirms the hint unchanged
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message, where it would otherwise dump the struct's bytes.
void PrintTo(const PspCase& c, std::ostream* out) { *out << c.name; }

class SaveToPspAnswers : public testing::TestWithParam<PspCase> {};

// Both outcomes start with the drive question. An accepted answer leads to the note and exactly
// one file; a refused one leads to the error box and no file at all.
TEST_P(SaveToPspAnswers, BoxesInOrderAndThePathWritten) {
    const PspCase& c = GetParam();
    FakeToolkit toolkit;
    toolkit.answers = {c.answer};
    RecordingFileSystem files;
    const LevelGrid grid;
    SaveToPsp(grid, toolkit, files, PathStyle::Windows);

    if (c.accepted) {
        EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote}));
        const std::string path = c.answer + ":\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x";
        EXPECT_EQ(files.paths, std::vector<std::string>{path});
        EXPECT_EQ(files.files[path], TextOf(grid));
    } else {
        EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNoDrive}));
        EXPECT_TRUE(files.paths.empty());
    }
}

// Only an empty answer and the exact hint are refused. The comparison is case-sensitive and covers
// the whole text, so a hint with "j" for "J", or "y:" for "x:", counts as a drive and ends up in
// the path.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveToPspAnswers,
    testing::Values(PspCase{"Cancel", "", false}, PspCase{"UnchangedHint", FakeToolkit::kConfirmHint, false},
                    PspCase{"HintInLowerCase",
                            "just enter the letter of the drive. Not x:\\ , where x is the drive letter.", true},
                    PspCase{"HintWithOneCharacterChanged",
                            "Just enter the letter of the drive. Not y:\\ , where x is the drive letter.", true},
                    PspCase{"UpperCaseLetter", "E", true}, PspCase{"LowerCaseLetter", "e", true},
                    PspCase{"LetterAndColon", "E:", true}, PspCase{"LeadingSpace", " E", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first answer must not be remembered: "F" saves once, then the confirmed hint is refused,
// which gives four boxes but one path.
TEST(SaveToPsp, EachSaveAsksAgain) {
    FakeToolkit toolkit;
    toolkit.answers = {"F", FakeToolkit::kConfirmHint};
    RecordingFileSystem files;
    SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Windows);
    SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Windows);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote, kDriveQuestion, kNoDrive}));
    EXPECT_EQ(files.paths.size(), 1u);
}

// A PSP mounted at a folder, with the game's folders made down to "lvl5".
struct MountedPsp {
    // Members are initialised in the order they are declared, so `mount` has to stay before
    // `levels`, and `levels` before `file`. The last two are only paths; each test creates as much
    // of the tree as it needs.
    TempFolder mount;
    std::filesystem::path levels = mount.Path() / "PSP/Game/luaplayer/Applications/pellmar/levels";
    std::filesystem::path file = levels / "lvl5/lvl.x";
};

TEST(SaveToPsp, WritesTheLevelBelowTheMountFolder) {
    MountedPsp psp;
    std::filesystem::create_directories(psp.file.parent_path());
    FakeToolkit toolkit;
    toolkit.answers = {psp.mount.Str()};
    SaveFileSystem files;
    LevelGrid grid;
    Palette palette;
    palette.Select(kPlayerSlot);
    PlaceTile(grid, palette, 4, 4);
    SaveToPsp(grid, toolkit, files);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote}));
    EXPECT_EQ(ReadBytes(psp.file), TextOf(grid));
}

// The tree exists down to "levels" only. The note is still shown before the write is tried, so the
// error is the third box.
TEST(SaveToPsp, MissingLvl5FolderIsReportedWithThePath) {
    MountedPsp psp;
    std::filesystem::create_directories(psp.levels);
    FakeToolkit toolkit;
    toolkit.answers = {psp.mount.Str()};
    SaveFileSystem files;
    SaveToPsp(LevelGrid{}, toolkit, files);
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[1], kNote);
    const Box& error = toolkit.boxes[2];
    EXPECT_EQ(error.title, "Save Error");
    EXPECT_NE(error.prompt.find("\"" + psp.file.string() + "\""), std::string::npos) << error.prompt;
    EXPECT_FALSE(std::filesystem::exists(psp.file.parent_path()));  // no folder made
}

// The toolkit is given the temporary folder as the program's own. Listing that folder afterwards
// also shows that the save left no helper file beside the level.
TEST(SaveToDisk, WritesCreatedLevelsBesideTheProgramAndShowsNothing) {
    TempFolder folder;
    FakeToolkit toolkit(folder.Str());
    SaveFileSystem files;
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, std::string(2000, 'x'));  // a longer earlier file is replaced, not appended to
    SaveToDisk(LevelGrid{}, toolkit, files);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});

    LevelGrid changed;
    changed.Set(6, 6, 53);
    SaveToDisk(changed, toolkit, files);
    EXPECT_EQ(ReadBytes(target), TextOf(changed));
}

TEST(SaveCommands, BothWriteTheSameBytes) {
    TempFolder folder;
    MountedPsp psp;
    std::filesystem::create_directories(psp.file.parent_path());
    FakeToolkit toolkit(folder.Str());
    toolkit.answers = {psp.mount.Str()};
    SaveFileSystem files;
    LevelGrid grid;
    grid.Set(2, 2, kBall);
    grid.Set(12, 9, kExit);
    SaveToDisk(grid, toolkit, files);
    SaveToPsp(grid, toolkit, files);
    EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), ReadBytes(psp.file));
    // A fixed size checks the format without relying on TextOf, so a change in the writer that
    // alters the length is noticed here.
    EXPECT_EQ(ReadBytes(psp.file).size(), 534u);
}

// A failed save names the path and the reason, leaves the earlier file whole and no stray file.
class FailedSave : public testing::Test {
protected:
    // Must be declared before `toolkit`, whose initialiser uses its path.
    TempFolder folder;
    FakeToolkit toolkit{folder.Str()};
    SaveFileSystem files;
    const std::string earlier = "an earlier level\r\n";

    // Expects the error to be the only box, so a test that goes through other boxes removes them
    // first. The prompt must be more than 40 characters longer than the path: with a path of 30
    // characters, at least 71.
    void ExpectReported(const std::string& path) {
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].title, "Save Error");
        EXPECT_NE(toolkit.boxes[0].prompt.find("\"" + path + "\": "), std::string::npos) << toolkit.boxes[0].prompt;
        EXPECT_GT(toolkit.boxes[0].prompt.size(), path.size() + 40) << "no reason given";
    }
};

TEST_F(FailedSave, ProgramFolderMissing) {
    // This test needs another program folder than the fixture's toolkit has, so it uses its own
    // and copies the boxes over for ExpectReported.
    FakeToolkit gone((folder.Path() / "gone").string());
    SaveToDisk(LevelGrid{}, gone, files);
    toolkit.boxes = gone.boxes;
    ExpectReported((folder.Path() / "gone" / "Created Levels").string());
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(FailedSave, PathThroughARegularFile) {
    // "PSP" is a regular file where the level's path needs a folder, so nothing can be opened
    // below it.
    WriteBytes(folder.Path() / "PSP", earlier);
    toolkit.answers = {folder.Str()};
    SaveToPsp(LevelGrid{}, toolkit, files);
    toolkit.boxes.erase(toolkit.boxes.begin(), toolkit.boxes.begin() + 2);  // the question and the note
    ExpectReported(PspLevelPath(folder.Str()));
    EXPECT_EQ(ReadBytes(folder.Path() / "PSP"), earlier);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"PSP"});
}

TEST_F(FailedSave, FileSizeLimitHalfWay) {
    const auto target = folder.Path() / "Created Levels";
    // Written before the limit is lowered; the failing save must leave exactly these bytes.
    WriteBytes(target, earlier);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
    // with an error that the save can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 100;  // the level is 534 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveToDisk(LevelGrid{}, toolkit, files);
    // The limit holds for the whole process, so it is lifted before any check runs, and no
    // assertion that could return early stands between lowering and restoring it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ExpectReported(target.string());
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
    // The editor goes on: the next save works.
    toolkit.boxes.clear();
    SaveToDisk(LevelGrid{}, toolkit, files);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
}

}  // namespace
