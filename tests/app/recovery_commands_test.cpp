// The recovery file's text, the files left behind offered one at a time, and what the user is
// told when no recovery copy can be kept, over recovery files in memory.
#include <gtest/gtest.h>

#include "app/Recovery.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/MemoryRecovery.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// A level after a few clicks in the file at path (none when empty), and the services it was made with.
struct Clicked {
    explicit Clicked(const std::string& path, PathStyle style = PathStyle::Posix)
        : level({toolkit, files, reader, style}) {
        if (!path.empty()) {
            reader.files[path] = TextOf(LevelGrid{});
            EXPECT_TRUE(level.OpenFile(path)) << path;
        }
        level.Editor().Select(4);
        level.Editor().PlaceAt({5, 5});
        level.Editor().PlaceAt({5, 6});
    }
    FakeToolkit toolkit;
    MemoryFiles files;
    MemoryReader reader;
    EditedLevel level;
};

// A level with the board in the file at path (none when empty), as a recovery file keeps it.
std::string TextFor(const std::string& levelPath, const LevelGrid& grid) {
    FakeToolkit toolkit;
    MemoryFiles files;
    MemoryReader reader;
    EditedLevel made({toolkit, files, reader, PathStyle::Posix});
    if (levelPath.empty()) {
        made.Editor().Load(grid);
    } else {
        reader.files[levelPath] = TextOf(grid);
        EXPECT_TRUE(made.OpenFile(levelPath));
    }
    return RecoveryText(made);
}

TEST(RecoveryText, GivesBackTheBoardAndTheFileWhateverItsBytes) {
    const struct {
        PathStyle style;
        std::string path;
    } cases[] = {
        {PathStyle::Posix, ""},
        {PathStyle::Posix, "/levels/lvl.x"},
        {PathStyle::Posix, "/a b/ c \xff\xfe.x"},  // not UTF-8
        {PathStyle::Posix, "/"},
        {PathStyle::Windows, "C:\\levels\\lvl.x"},
        {PathStyle::Windows, "d:/levels/lvl.x"},
        {PathStyle::Windows, "\\\\server\\share\\lvl.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Clicked clicked(c.path, c.style);
        const Result<RecoveredLevel> read = ReadRecoveryText(RecoveryText(clicked.level), c.style);
        ASSERT_TRUE(read) << read.Error().reason;
        EXPECT_EQ(read->path, c.path);
        EXPECT_EQ(read->grid, clicked.level.Editor().Grid());
    }
}

// A file name that a recovery file may not offer is not written into one: the board is kept as
// a level never saved, rather than as a file moved aside at the next start.
TEST(RecoveryText, AFileItCannotNameIsLeftOutAndTheBoardKept) {
    const struct {
        PathStyle style;
        std::string path;
    } cases[] = {
        {PathStyle::Posix, "/levels/a\nb.x"},    {PathStyle::Posix, "/levels/\x1b]0;title\x07.x"},
        {PathStyle::Posix, "/levels/\x7f.x"},    {PathStyle::Posix, "levels/lvl.x"},
        {PathStyle::Posix, "C:\\levels\\lvl.x"}, {PathStyle::Windows, "C:lvl.x"},
        {PathStyle::Windows, "\\levels\\lvl.x"}, {PathStyle::Windows, "/levels/lvl.x"},
        {PathStyle::Windows, "lvl.x"},           {PathStyle::Windows, "C:\\levels\\a\rb.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Clicked clicked(c.path, c.style);
        const std::string text = RecoveryText(clicked.level);
        EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
                  std::string(kRecoveryHeader) + "\nfile 0 \n");
        const Result<RecoveredLevel> read = ReadRecoveryText(text, c.style);
        ASSERT_TRUE(read) << read.Error().reason;
        EXPECT_EQ(read->path, "");
        EXPECT_FALSE(read->held) << "nor what that file held";
        EXPECT_EQ(read->grid, clicked.level.Editor().Grid());
    }
}

class Offered : public testing::Test {
protected:
    FakeToolkit toolkit;
    MemoryRecovery files;
    std::vector<std::string> errors;
    KeptRecovery kept{files, [this](const std::string& line) { errors.push_back(line); }};
    MemoryFiles levelFiles;
    MemoryReader reader;
    EditedLevel level{{toolkit, levelFiles, reader, PathStyle::Posix}};

    void LeaveBehind(const std::string& path, std::int64_t modified, const std::string& text) {
        files.files[path] = {text, modified};
    }
    static LevelGrid Board(TileCode code) {
        LevelGrid grid;
        grid.Set(5, 5, code);
        return grid;
    }
    std::optional<Changed> OfferAll() { return OfferLeftBehind(level, kept); }
};

// The question names the level's whole path, so that a file the user never chose shows as such.
TEST_F(Offered, TheQuestionNamesTheWholePath) {
    LeaveBehind("/state/level-1.recovery", 0, TextFor("/home/me/levels/castle.x", Board(4)));
    OfferAll();
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].kind, "ask");
    EXPECT_EQ(toolkit.boxes[0].title, std::optional<std::string>(kRestoreTitle));
    EXPECT_TRUE(toolkit.boxes[0].prompt.starts_with(
        "The level last saved as /home/me/levels/castle.x was not saved when KIVO ended, last changed "))
        << toolkit.boxes[0].prompt;
    EXPECT_TRUE(toolkit.boxes[0].prompt.ends_with(". Restore it?")) << toolkit.boxes[0].prompt;
}

// However many files there are, one is held at a time, whatever the answers.
TEST_F(Offered, OneFileAtATime) {
    for (int i = 0; i < 6; ++i)
        LeaveBehind("/state/level-" + std::to_string(i) + ".recovery", i, TextFor("", Board(4 + i % 3)));
    LeaveBehind("/state/level-9.recovery", 3, "damaged");
    toolkit.askAnswers = {Answer::No, Answer::Dismissed, Answer::Yes, Answer::Yes, Answer::No};
    toolkit.yesNoAnswers = {false};
    OfferAll();
    EXPECT_EQ(files.mostHeld, 1u);
    EXPECT_EQ(files.held, std::set<std::string>{});
    EXPECT_EQ(toolkit.boxes.size(), 7u);  // six questions and one before a level brought back is dropped
    EXPECT_EQ(files.aside.size(), 1u);
}

// A read that fails says nothing about the file: it stays to be offered at a later start.
TEST_F(Offered, AFileThatCannotBeReadStaysWithALine) {
    LeaveBehind("/state/level-1.recovery", 0, TextFor("", Board(4)));
    files.readFailure = Failure{"/state/level-1.recovery", "Too many open files"};
    EXPECT_FALSE(OfferAll());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_TRUE(files.files.contains("/state/level-1.recovery"));
    EXPECT_EQ(files.aside.size(), 0u);
    EXPECT_EQ(files.held, std::set<std::string>{});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "KIVO: cannot read the recovery file /state/level-1.recovery (Too many open files); it stays for a "
              "later start");
}

// The file left behind goes only once this editor's own file holds the level brought back.
TEST_F(Offered, TheFileLeftBehindStaysUntilThisEditorsOwnIsWritten) {
    LeaveBehind("/state/level-1.recovery", 0, TextFor("/levels/lvl.x", Board(4)));
    files.writeFailure = Failure{"/state/level-2.recovery", "No space left on device"};
    toolkit.askAnswers = {Answer::Yes};
    ASSERT_TRUE(OfferAll());
    EXPECT_EQ(level.Editor().Grid(), Board(4));
    EXPECT_TRUE(files.files.contains("/state/level-1.recovery"));
    EXPECT_EQ(files.held, std::set<std::string>{});
    EXPECT_EQ(files.writes, 1);

    files.writeFailure.reset();
    EditedLevel next({toolkit, levelFiles, reader, PathStyle::Posix});
    toolkit.askAnswers = {Answer::Yes};
    ASSERT_TRUE(OfferLeftBehind(next, kept));
    EXPECT_EQ(files.files.size(), 0u);
    EXPECT_EQ(files.own, std::optional<std::string>(TextFor("/levels/lvl.x", Board(4))));
}

// The user is told once for each reason a write fails, at a change of theirs: not for the write
// of a level brought back at start-up.
TEST(KeptRecovery, AFailureIsToldOnceForEachReason) {
    MemoryRecovery files;
    std::vector<std::string> errors;
    KeptRecovery kept(files, [&errors](const std::string& line) { errors.push_back(line); });
    Clicked clicked("/levels/lvl.x");
    EditedLevel& level = clicked.level;
    const Failure full{"/state/kivo/level-1.recovery", "No space left on device"};
    const Failure notOwn{"/state/kivo", "the folder can be written by other users"};
    int clicks = 0;
    const auto change = [&](const std::optional<Failure>& failure) {
        files.writeFailure = failure;
        level.Editor().PlaceAt({6, 1 + clicks++});
        return kept.Keep(level);
    };
    files.writeFailure = full;
    EXPECT_FALSE(kept.WriteNow(level));
    const auto told = [](const std::optional<Failure>& failure) {
        return failure ? failure->path + ": " + failure->reason : std::string("nothing");
    };
    EXPECT_EQ(told(change(full)), told(full)) << "the start-up write told nothing";
    EXPECT_EQ(told(change(full)), "nothing");
    EXPECT_EQ(told(change(notOwn)), told(notOwn));
    EXPECT_EQ(told(change(std::nullopt)), "nothing");
    EXPECT_EQ(told(change(full)), "nothing");
    EXPECT_EQ(told(change(notOwn)), "nothing");
    EXPECT_EQ(files.writes, 7);
    EXPECT_EQ(errors.size(), 4u) << "standard error hears again after a success or another reason";
}

TEST(KeptRecovery, TheBoxSaysWhatIsOffAndWhy) {
    FakeToolkit toolkit;
    TellRecoveryOff(toolkit, {"/home/me/.local/state/kivo", "the folder is owned by another user"});
    EXPECT_EQ(toolkit.boxes,
              (std::vector<Box>{{"msg",
                                 "KIVO cannot keep a recovery copy of this level (/home/me/.local/state/kivo: the "
                                 "folder is owned by another user); saving the level keeps the work.",
                                 kRecoveryOffTitle, ""}}));
}

}  // namespace
