// The recovery file's text, the files left behind offered in one question, and what the user is
// told when no recovery copy can be kept, over recovery files in memory.
#include <gtest/gtest.h>

#include <deque>
#include <set>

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

// However many files there are, at most one is held at a time, whatever the answers, and none
// once the question is answered.
TEST_F(Offered, OneFileAtATime) {
    for (int i = 0; i < 6; ++i)
        LeaveBehind("/state/level-" + std::to_string(i) + ".recovery", i, TextFor("", Board(4 + i % 3)));
    LeaveBehind("/state/level-9.recovery", 3, "damaged");
    const struct {
        const char* what;
        std::deque<ListChoice> answers;
    } cases[] = {
        {"dismissed", {}},
        {"two removed, then one restored", {{ListChoice::Kind::Remove, {0, 2}}, {ListChoice::Kind::Take, {1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.mostHeld = 0;
        toolkit.listAnswers = c.answers;
        OfferAll();
        EXPECT_EQ(files.mostHeld, 1u);
        EXPECT_EQ(files.held, std::set<std::string>{});
    }
    EXPECT_EQ(files.aside.size(), 1u);
    EXPECT_EQ(toolkit.boxes.size(), 3u);  // one list, then one list and the list again after the removal
    EXPECT_EQ(files.files.size(), 3u) << "six, less two removed and one restored";
}

// Many files are one question: a list, newest first, by the level's file or "(no file)". The
// level restored goes, the rest stay; those removed go at once, and the list asks again with the
// rest; Esc leaves them all.
TEST_F(Offered, ManyFilesAreOneListThatRestoresOneAndRemovesThoseChosen) {
    const std::string newest = "/state/level-3.recovery", middle = "/state/level-2.recovery",
                      oldest = "/state/level-1.recovery";
    const struct {
        const char* what;
        std::deque<ListChoice> answers;
        std::size_t lists;                  // the list boxes shown
        std::set<std::string> stay;         // the files left behind after the question
        std::optional<LevelGrid> restored;  // the level brought back
    } cases[] = {
        {"Esc", {}, 1, {newest, middle, oldest}, std::nullopt},
        {"the newest restored", {{ListChoice::Kind::Take, {0}}}, 1, {middle, oldest}, Board(6)},
        {"the oldest restored", {{ListChoice::Kind::Take, {2}}}, 1, {newest, middle}, Board(4)},
        {"two removed, then Esc", {{ListChoice::Kind::Remove, {0, 2}}}, 2, {middle}, std::nullopt},
        {"one removed, then of the rest the second restored",
         {{ListChoice::Kind::Remove, {1}}, {ListChoice::Kind::Take, {1}}},
         2,
         {newest},
         Board(4)},
        {"all removed", {{ListChoice::Kind::Remove, {0, 1, 2}}}, 1, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.files.clear();
        files.own.reset();
        toolkit.boxes.clear();
        toolkit.listRows.clear();
        LeaveBehind(oldest, 100, TextFor("/levels/old.x", Board(4)));
        LeaveBehind(newest, 300, TextFor("", Board(6)));
        LeaveBehind(middle, 200, TextFor("/levels/mid.x", Board(5)));
        toolkit.listAnswers = c.answers;
        EditedLevel started({toolkit, levelFiles, reader, PathStyle::Posix});
        const std::optional<Changed> changed = OfferLeftBehind(started, kept);
        ASSERT_EQ(toolkit.boxes.size(), c.lists);
        for (const Box& box : toolkit.boxes)
            EXPECT_EQ(box, (Box{"list", kLeftBehindPrompt, kRestoreTitle, "&Restore|Re&move|&Leave All"}));
        ASSERT_FALSE(toolkit.listRows.empty());
        std::vector<std::string> names;
        for (const ListRow& row : toolkit.listRows[0]) names.push_back(row.name);
        EXPECT_EQ(names, (std::vector<std::string>{"(no file)", "/levels/mid.x", "/levels/old.x"}));
        std::set<std::string> stay;
        for (const auto& [path, file] : files.files) stay.insert(path);
        EXPECT_EQ(stay, c.stay);
        EXPECT_EQ(changed.has_value(), c.restored.has_value());
        EXPECT_EQ(started.Editor().Grid(), c.restored.value_or(LevelGrid{}));
        EXPECT_EQ(started.Editor().Modified(), c.restored.has_value());
        EXPECT_EQ(files.own.has_value(), c.restored.has_value()) << "this editor's own file holds the level";
        EXPECT_EQ(files.held, std::set<std::string>{});
    }
}

// The level chosen may have gone while the list was open (another editor took it): the user is
// told, and the list asks again without it.
TEST_F(Offered, ALevelGoneWhileTheListWasOpenIsToldAndTheListAsksAgain) {
    LeaveBehind("/state/level-1.recovery", 100, TextFor("/levels/a.x", Board(4)));
    LeaveBehind("/state/level-2.recovery", 200, TextFor("/levels/b.x", Board(5)));
    toolkit.listAnswers = {{ListChoice::Kind::Take, {0}}};
    toolkit.beforeListAnswer = [this] { files.files.erase("/state/level-2.recovery"); };
    EXPECT_FALSE(OfferAll());
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[1], (Box{"msg", kRestoreGone, kRestoreTitle, ""}));
    EXPECT_EQ(toolkit.boxes[2].kind, "list");
    EXPECT_EQ(toolkit.listRows[1], (std::vector<ListRow>{{"/levels/a.x", toolkit.listRows[0][1].detail}}));
    EXPECT_EQ(level.Editor().Grid(), LevelGrid{});
    EXPECT_TRUE(files.files.contains("/state/level-1.recovery"));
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
