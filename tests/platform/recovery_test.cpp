// The recovery files in a real state folder: this editor's own file kept in step with the level,
// what another editor may take, and what is offered at start-up, with scripted answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "FakeToolkit.h"
#include "FileRead.h"
#include "LevelFile.h"
#include "LevelText.h"
#include "MemoryFiles.h"
#include "MemoryReader.h"
#include "NativePathStyle.h"
#include "Recovery.h"
#include "RecoveryFolder.h"
#include "SystemWords.h"
#include "TempFolder.h"
#include "TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The folder's entries whose names end so.
std::vector<std::string> EndingIn(const TempFolder& folder, const std::string& end) {
    std::vector<std::string> found;
    for (const std::string& name : folder.Entries())
        if (name.ends_with(end)) found.push_back(name);
    return found;
}

LevelGrid Built() {
    LevelGrid grid;
    grid.Set(4, 6, kPlayer);
    grid.Set(12, 8, kExit);
    grid.Set(7, 3, 61);
    return grid;
}

// A level with the board in the file at path (none when empty), and the services it was made with.
struct Made {
    Made(const std::string& path, const LevelGrid& grid) {
        if (path.empty()) {
            level.Editor().Load(grid);
        } else {
            reader.files[path] = TextOf(grid);
            EXPECT_TRUE(level.OpenFile(path)) << path;
        }
    }
    FakeToolkit toolkit;
    MemoryFiles files;
    MemoryReader reader;
    EditedLevel level{{toolkit, files, reader, kNativePathStyle}};
};

// A level as the editor holds it after a few clicks, in the file at path.
struct Edited : Made {
    explicit Edited(const std::string& path = {}) : Made(path, LevelGrid{}) {
        level.Editor().Select(4);
        level.Editor().Click(5, 5);
        level.Editor().Click(5, 6);
    }
};

struct Lines {
    std::vector<std::string> lines;
    Warn Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// Sets the file's time of last change to the local time given.
void SetChanged(const std::filesystem::path& path, int hour, int minute) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 21;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(when));
}

class RecoveryTest : public testing::Test {
protected:
    TempFolder folder;
    std::string Folder() const { return (folder.Path() / "state" / "kivo").string(); }
    Result<std::string> Found() const { return Folder(); }
    // A file left behind by an editor that no longer runs: one without its lock held.
    std::filesystem::path LeaveBehind(const std::string& id, const std::string& text) const {
        std::filesystem::create_directories(Folder());
        const auto path = std::filesystem::u8path(Folder()) / ("level-" + id + kRecoverySuffix);
        WriteBytes(path, text);
        return path;
    }
};

TEST_F(RecoveryTest, TheTextGivesBackTheBoardAndTheFileWhateverItsName) {
    for (const std::string& path : {std::string(), std::string("/levels/lvl.x"), std::string("/a\nb\r\n c \xff.x")}) {
        SCOPED_TRACE(path);
        Edited edited(path);
        const EditedLevel& level = edited.level;
        const auto read = ReadRecoveryText(RecoveryText(level));
        ASSERT_TRUE(std::holds_alternative<RecoveredLevel>(read)) << std::get<std::string>(read);
        EXPECT_EQ(std::get<RecoveredLevel>(read).path, path);
        EXPECT_EQ(std::get<RecoveredLevel>(read).grid, level.Editor().Grid());
    }
}

// The text keeps what the level's file held when it was opened, by size and hash; a text without
// that line, as an earlier KIVO wrote it, still gives back the level.
TEST_F(RecoveryTest, TheTextKeepsWhatTheLevelsFileHeld) {
    for (const std::string& path : {std::string("/levels/lvl.x"), std::string("/a\nb\r\n c \xff.x")}) {
        SCOPED_TRACE(path);
        Edited edited(path);
        const std::optional<FileStamp> held = edited.level.FileHeld();
        ASSERT_TRUE(held);
        EXPECT_TRUE(Holds(*held, TextOf(LevelGrid{}))) << "the file as it was opened";
        const std::string text = RecoveryText(edited.level);
        const auto read = ReadRecoveryText(text);
        ASSERT_TRUE(std::holds_alternative<RecoveredLevel>(read)) << std::get<std::string>(read);
        const auto& recovered = std::get<RecoveredLevel>(read);
        ASSERT_TRUE(recovered.held);
        EXPECT_EQ(recovered.held->size, held->size);
        EXPECT_EQ(recovered.held->hash, held->hash);

        const std::size_t line = text.find("\nheld ");
        ASSERT_NE(line, std::string::npos);
        const auto earlier = ReadRecoveryText(text.substr(0, line + 1) + text.substr(text.find('\n', line + 1) + 1));
        ASSERT_TRUE(std::holds_alternative<RecoveredLevel>(earlier)) << std::get<std::string>(earlier);
        EXPECT_EQ(std::get<RecoveredLevel>(earlier).path, path);
        EXPECT_EQ(std::get<RecoveredLevel>(earlier).grid, edited.level.Editor().Grid());
        EXPECT_FALSE(std::get<RecoveredLevel>(earlier).held);
    }
    Edited unnamed;
    EXPECT_EQ(RecoveryText(unnamed.level).find("\nheld "), std::string::npos) << "a level never saved has no file";
}

// Each editor writes a file of its own and holds it: another running editor never takes it, one
// started after the first has ended does.
TEST_F(RecoveryTest, TwoEditorsAtOnceNeverTakeEachOthersFile) {
    auto first = std::make_unique<RecoveryFolder>(Found());
    RecoveryFolder second(Found());
    first->Write("first");
    first->Write("first again");
    second.Write("second");
    ASSERT_TRUE(first->OwnPath() && second.OwnPath());
    EXPECT_NE(*first->OwnPath(), *second.OwnPath());
    EXPECT_EQ(EndingIn(folder, kRecoverySuffix).size(), 2u);
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*first->OwnPath())), "first again");
    EXPECT_TRUE(second.TakeLeftBehind().empty());
    EXPECT_TRUE(first->TakeLeftBehind().empty());

    const std::string firstPath = *first->OwnPath();
    first.reset();  // ended without removing its file, as a killed editor does
    RecoveryFolder third(Found());
    const auto taken = second.TakeLeftBehind();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].path, firstPath);
    EXPECT_TRUE(third.TakeLeftBehind().empty()) << "held by the second editor";
    second.Release(taken[0]);
    EXPECT_EQ(third.TakeLeftBehind().size(), 1u);
}

TEST_F(RecoveryTest, AtANormalEndNeitherTheFileNorItsLockStays) {
    {
        RecoveryFolder own(Found());
        own.Write("level");
        own.Remove();
    }
    EXPECT_EQ(EndingIn(folder, kRecoverySuffix), std::vector<std::string>{});
    EXPECT_EQ(EndingIn(folder, kLockSuffix), std::vector<std::string>{});
}

// A lock file without its recovery file, which an editor killed after a save leaves, is removed
// at the next look for files left behind; one that a running editor holds stays, and so does the
// lock beside a file left behind.
TEST_F(RecoveryTest, ALockFileLeftWithoutItsRecoveryFileIsRemovedAtTheNextLook) {
    RecoveryFolder running(Found());
    running.Write("level");
    running.Remove();  // saved: its recovery file gone, its lock still held
    const auto kept = std::filesystem::u8path(*running.OwnPath()).replace_extension(kLockSuffix);
    LeaveBehind("8", TextOf(LevelGrid{}));
    WriteBytes(std::filesystem::u8path(Folder()) / ("level-8" + std::string(kLockSuffix)), "");
    WriteBytes(std::filesystem::u8path(Folder()) / ("level-7" + std::string(kLockSuffix)), "");
    RecoveryFolder next(Found());
    EXPECT_EQ(next.TakeLeftBehind().size(), 1u);
    std::vector<std::string> stay{"state/kivo/" + kept.filename().string(),
                                  "state/kivo/level-8" + std::string(kLockSuffix)};
    std::sort(stay.begin(), stay.end());
    EXPECT_EQ(EndingIn(folder, kLockSuffix), stay);
}

// Written while the level holds changes not saved, removed once it holds none: after a save, or
// an undo back to the saved board.
TEST_F(RecoveryTest, TheFileFollowsTheLevelsChanges) {
    RecoveryFolder files(Found());
    Lines errors;
    KeptRecovery kept(files, errors.Sink());
    Edited edited("/levels/lvl.x");
    EditedLevel& level = edited.level;
    kept.Keep(level);
    ASSERT_TRUE(files.OwnPath());
    const auto own = std::filesystem::u8path(*files.OwnPath());
    EXPECT_EQ(ReadBytes(own), RecoveryText(level));
    level.Editor().Undo();
    level.Editor().Undo();
    kept.Keep(level);
    EXPECT_FALSE(std::filesystem::exists(own)) << "back to the saved board";
    level.Editor().Redo();
    kept.Keep(level);
    EXPECT_EQ(ReadBytes(own), RecoveryText(level));
    level.Editor().MarkSaved();
    kept.Keep(level);
    EXPECT_FALSE(std::filesystem::exists(own)) << "saved";
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

// A level whose file another program changed or removed is saved nowhere: it is kept too, though
// its board is as it was opened, until the file holds it again.
TEST_F(RecoveryTest, ALevelWhoseFileAnotherProgramChangedIsKept) {
    RecoveryFolder files(Found());
    Lines errors;
    KeptRecovery kept(files, errors.Sink());
    Made made("/levels/lvl.x", Built());
    kept.Keep(made.level);
    EXPECT_EQ(EndingIn(folder, kRecoverySuffix), std::vector<std::string>{});
    made.reader.files.erase("/levels/lvl.x");
    made.level.LookAtFile();
    kept.Keep(made.level);
    ASSERT_TRUE(files.OwnPath());
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*files.OwnPath())), RecoveryText(made.level));
    made.reader.files["/levels/lvl.x"] = TextOf(Built());
    made.level.LookAtFile();
    kept.Keep(made.level);
    EXPECT_EQ(EndingIn(folder, kRecoverySuffix), std::vector<std::string>{});
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

// The state folder's path runs through a regular file: one line on standard error, not one a
// write, and editing goes on.
TEST_F(RecoveryTest, AWriteThatFailsIsReportedOnceOnStandardError) {
    WriteBytes(folder.Path() / "file", "");
    const std::string through = (folder.Path() / "file" / "kivo").string();
    RecoveryFolder files(through);
    Lines errors;
    KeptRecovery kept(files, errors.Sink());
    Edited edited;
    EditedLevel& level = edited.level;
    kept.Keep(level);
    level.Editor().Click(6, 6);
    kept.Keep(level);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.lines[0].starts_with("KIVO: cannot write the recovery file ")) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(through), std::string::npos) << errors.lines[0];
    EXPECT_EQ(errors.lines[0].find('\n'), std::string::npos);
}

// The line gives the system's own words for what went wrong, on Windows as elsewhere.
TEST_F(RecoveryTest, AWriteThatFailsGivesTheSystemsWords) {
    WriteBytes(folder.Path() / "file", "");
    const std::filesystem::path through = folder.Path() / "file" / "kivo";
#ifdef _WIN32
    CreateDirectoryW(through.c_str(), nullptr);  // as the recovery folder tries to make it
    const std::string words = SystemWords(0, GetLastError());
#else
    const std::string words = SystemWords(ENOTDIR, 0);
#endif
    RecoveryFolder files(through.string());
    Lines errors;
    KeptRecovery kept(files, errors.Sink());
    kept.Keep(Edited().level);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.lines[0].ends_with(" (" + words + "); editing goes on without it")) << errors.lines[0];
}

class Offer : public RecoveryTest {
protected:
    FakeToolkit toolkit;
    SmallFileReader reader;
    RecoveryFolder files{Found()};
    Lines errors;
    KeptRecovery kept{files, errors.Sink()};
    MemoryFiles levelFiles;
    EditedLevel level{{toolkit, levelFiles, reader, kNativePathStyle}};

    std::optional<Changed> OfferAll() { return OfferLeftBehind(level, kept); }
    static std::string TextOfLevel(const std::string& path, const LevelGrid& grid) {
        return RecoveryText(Made(path, grid).level);
    }
};

// Newest first; No removes the file, Yes brings the level back as an Open would, but with
// changes not saved and this editor's own file holding it.
TEST_F(Offer, EachFileInTurnNewestFirst) {
    const std::string levelPath = (folder.Path() / "levels" / "lvl.x").string();
    const auto older = LeaveBehind("100", TextOfLevel(levelPath, Built()));
    const auto newer = LeaveBehind("200", TextOfLevel("", LevelGrid{}));
    SetChanged(older, 9, 5);
    SetChanged(newer, 21, 15);
    toolkit.yesNoAnswers = {false, true};
    const auto changed = OfferAll();
    ASSERT_TRUE(changed);
    EXPECT_EQ(
        toolkit.boxes,
        (std::vector<Box>{
            {"yesno", "KIVO ended before this level was saved: a new level, last changed 2026-12-21 21:15. Restore it?",
             kRestoreTitle, ""},
            {"yesno", "KIVO ended before this level was saved: lvl.x, last changed 2026-12-21 09:05. Restore it?",
             kRestoreTitle, ""}}));
    EXPECT_EQ(level.Editor().Grid(), Built());
    EXPECT_TRUE(level.Editor().Modified());
    EXPECT_FALSE(level.Editor().CanUndo());
    EXPECT_EQ(level.Path(), levelPath);
    EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");
    LevelEditor opened;
    opened.Load(Built());
    EXPECT_EQ(level.Editor().Palette(), opened.Palette()) << "the palette as an Open leaves it";
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_FALSE(std::filesystem::exists(newer));
    ASSERT_TRUE(files.OwnPath());
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*files.OwnPath())), TextOfLevel(levelPath, Built()));
    EXPECT_EQ(EndingIn(folder, kLockSuffix).size(), 1u) << "this editor's own only";
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

// A second Yes drops the level brought back first only once the user agrees to; otherwise the
// file stays for a later start.
TEST_F(Offer, ASecondYesAsksBeforeTheFirstLevelIsDropped) {
    const auto older = LeaveBehind("100", TextOfLevel("", LevelGrid{}));
    const auto newer = LeaveBehind("200", TextOfLevel("", Built()));
    SetChanged(older, 9, 5);
    SetChanged(newer, 21, 15);
    toolkit.yesNoAnswers = {true, true, false};
    OfferAll();
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[2].prompt, "Discard the changes to this level?");
    EXPECT_EQ(level.Editor().Grid(), Built());
    EXPECT_EQ(level.WindowTitle(), "KIVO alpha*");
    EXPECT_TRUE(std::filesystem::exists(older));
    RecoveryFolder later(Found());
    EXPECT_EQ(later.TakeLeftBehind().size(), 1u) << "let go for a later start";
}

// A file that is not one this program wrote whole is never offered: it is moved aside with one
// line on standard error, and the level stays as it was.
TEST_F(Offer, ADamagedFileIsMovedAsideAndNeverOffered) {
    const std::string whole = TextOfLevel("/levels/lvl.x", Built());
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short in the level", whole.substr(0, whole.size() - 40)},
        {"cut short in the file's line", whole.substr(0, 24)},
        {"the file's length past the end", std::string(kRecoveryHeader) + "\nfile 900 /levels/lvl.x\n"},
        {"not a level", std::string(kRecoveryHeader) + "\nfile 0 \nlevel={}\r\n"},
        {"too large, though whole", TextOfLevel("/" + std::string(kRecoveryFileLimit, 'a'), Built())},
        {"another program's", "[Desktop Entry]\nName=KIVO\n"},
        {"a later format", "KIVO recovery 2\n" + whole.substr(whole.find('\n') + 1)},
        {"a level text alone", TextOf(Built())},
        {"what the file held, malformed",
         std::string(kRecoveryHeader) + "\nfile 13 /levels/lvl.x\nheld 12 not-a-hash\n" + TextOf(Built())},
        {"what the file held, cut short", whole.substr(0, whole.find("\nheld ") + 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit.boxes.clear();
        errors.lines.clear();
        const auto path = LeaveBehind("7", c.text);
        EXPECT_FALSE(OfferAll());
        EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ReadBytes(path.string() + kSetAsideSuffix), c.text);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_TRUE(errors.lines[0].starts_with("KIVO: the recovery file " + path.string())) << errors.lines[0];
        EXPECT_EQ(errors.lines[0].find('\n'), std::string::npos);
        EXPECT_FALSE(level.Editor().Modified());
        std::filesystem::remove(path.string() + kSetAsideSuffix);
    }
}

// After Yes, the first save onto the level's file asks "File Changed" when the file is not the
// bytes the recovery file says it held at the last open or save: No leaves it as it is, Yes
// writes the level. A file as it was, or one the recovery file says nothing of, is replaced as
// any save replaces it.
TEST_F(Offer, AfterYesTheFirstSaveAsksWhenTheFileIsNotWhatItHeld) {
    const auto levelFile = folder.Path() / "lvl.x";
    const std::string opened = RecoveryText(Edited(levelFile.string()).level);  // opened as LevelGrid{}
    const std::size_t held = opened.find("\nheld ");
    ASSERT_NE(held, std::string::npos);
    const std::string withoutHeld = opened.substr(0, held + 1) + opened.substr(opened.find('\n', held + 1) + 1);
    const struct {
        const char* what;
        std::string recovery;
        std::optional<std::string> onDisk;
        bool asks;
    } cases[] = {
        {"as it was", opened, TextOf(LevelGrid{}), false},
        {"changed since", opened, TextOf(Built()), true},
        {"removed since", opened, std::nullopt, true},
        {"nothing said of it", withoutHeld, TextOf(Built()), false},
    };
    const Box fileChanged{"yesno",
                          "lvl.x was changed by another program since KIVO opened or saved it. Replace it with this "
                          "level?",
                          kFileChangedTitle, ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(levelFile);
        if (c.onDisk) WriteBytes(levelFile, *c.onDisk);
        LeaveBehind("7", c.recovery);
        FakeToolkit toolkit;
        SaveFileSystem levelFiles;
        EditedLevel level({toolkit, levelFiles, reader, kNativePathStyle});
        toolkit.yesNoAnswers = {true, false, true};  // Restore Level; then No and Yes when asked
        ASSERT_TRUE(OfferLeftBehind(level, kept));
        ASSERT_EQ(level.Path(), levelFile.string());
        EXPECT_EQ(level.Save(), !c.asks);
        if (c.asks) {
            EXPECT_EQ(toolkit.boxes.back(), fileChanged);
            EXPECT_EQ(std::filesystem::exists(levelFile), c.onDisk.has_value());
            EXPECT_EQ(c.onDisk ? ReadBytes(levelFile) : "", c.onDisk.value_or("")) << "No leaves the file as it is";
            EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");
            EXPECT_TRUE(level.Save());
        }
        EXPECT_EQ(std::count(toolkit.boxes.begin(), toolkit.boxes.end(), fileChanged), c.asks ? 2 : 0);
        EXPECT_EQ(ReadBytes(levelFile), TextOf(level.Editor().Grid()));
        EXPECT_EQ(level.WindowTitle(), "lvl.x - KIVO alpha");
    }
}

}  // namespace
