// The recovery files in a real state folder: this editor's own file kept in step with the level,
// what another editor may take, and what is offered at start-up, with scripted answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "FakeToolkit.h"
#include "LevelText.h"
#include "NativePathStyle.h"
#include "Recovery.h"
#include "RecoveryFixture.h"
#include "RecoveryFolder.h"
#include "TempFolder.h"
#include "TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Each editor writes a file of its own and holds it: another running editor never takes it, one
// started after the first has ended does.
TEST_F(RecoveryTest, TwoEditorsAtOnceNeverTakeEachOthersFile) {
    auto first = std::make_unique<RecoveryFolder>(Folder());
    RecoveryFolder second(Folder());
    ASSERT_TRUE(first->Write("first"));
    ASSERT_TRUE(first->Write("first again"));
    ASSERT_TRUE(second.Write("second"));
    ASSERT_TRUE(first->OwnPath() && second.OwnPath());
    EXPECT_NE(*first->OwnPath(), *second.OwnPath());
    EXPECT_EQ(EndingIn(kRecoverySuffix).size(), 2u);
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*first->OwnPath())), "first again");
    EXPECT_EQ(Takeable(second), std::vector<std::string>{});
    EXPECT_EQ(Takeable(*first), std::vector<std::string>{});

    const std::string firstPath = *first->OwnPath();
    first.reset();  // ended without removing its file, as a killed editor does
    RecoveryFolder third(Folder());
    const auto listed = second.LeftBehindFiles();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, firstPath);
    ASSERT_TRUE(second.Take(listed[0]));
    EXPECT_EQ(Takeable(third), std::vector<std::string>{}) << "held by the second editor";
    second.Release(listed[0]);
    EXPECT_EQ(Takeable(third), std::vector<std::string>{firstPath});
}

TEST_F(RecoveryTest, AtANormalEndNeitherTheFileNorItsLockStays) {
    {
        RecoveryFolder own(Folder());
        ASSERT_TRUE(own.Write("level"));
        own.Remove();
    }
    EXPECT_EQ(EndingIn(kRecoverySuffix), std::vector<std::string>{});
    EXPECT_EQ(EndingIn(kLockSuffix), std::vector<std::string>{});
}

// A lock file without its recovery file, which an editor killed after a save leaves, is removed
// at the next look for files left behind; one that a running editor holds stays, and so does the
// lock beside a file left behind.
TEST_F(RecoveryTest, ALockFileLeftWithoutItsRecoveryFileIsRemovedAtTheNextLook) {
    RecoveryFolder running(Folder());
    ASSERT_TRUE(running.Write("level"));
    running.Remove();  // saved: its recovery file gone, its lock still held
    const auto kept = std::filesystem::u8path(*running.OwnPath()).replace_extension(kLockSuffix);
    LeaveBehind("8", TextOf(LevelGrid{}));
    WriteBytes(State() / ("level-8" + std::string(kLockSuffix)), "");
    WriteBytes(State() / ("level-7" + std::string(kLockSuffix)), "");
    RecoveryFolder next(Folder());
    EXPECT_EQ(next.LeftBehindFiles().size(), 1u);
    std::vector<std::string> stay{"state/kivo/" + kept.filename().string(),
                                  "state/kivo/level-8" + std::string(kLockSuffix)};
    std::sort(stay.begin(), stay.end());
    EXPECT_EQ(EndingIn(kLockSuffix), stay);
}

// Written while the level holds changes not saved, removed once it holds none: after a save, or
// an undo back to the saved board; a redo from there writes it again.
TEST_F(RecoveryTest, TheFileFollowsTheLevelsChanges) {
    RecoveryFolder files(Folder());
    Lines errors;
    KeptRecovery kept(files, errors.Sink(), kNativePathStyle);
    EditedLevel level = Edited(LevelPath());
    EXPECT_FALSE(kept.Keep(level));
    ASSERT_TRUE(files.OwnPath());
    const auto own = std::filesystem::u8path(*files.OwnPath());
    EXPECT_EQ(ReadBytes(own), RecoveryText(level, kNativePathStyle));
    level.editor.Undo();
    level.editor.Undo();
    kept.Keep(level);
    EXPECT_FALSE(std::filesystem::exists(own)) << "back to the saved board";
    level.editor.Redo();
    kept.Keep(level);
    EXPECT_EQ(ReadBytes(own), RecoveryText(level, kNativePathStyle));
    level.editor.MarkSaved();
    kept.Keep(level);
    EXPECT_FALSE(std::filesystem::exists(own)) << "saved";
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

// The state folder's path runs through a regular file: one line on standard error, not one a
// write, and editing goes on.
TEST_F(RecoveryTest, AWriteThatFailsIsReportedOnceOnStandardError) {
    WriteBytes(folder.Path() / "file", "");
    const std::string through = (folder.Path() / "file" / "kivo").string();
    RecoveryFolder files(through);
    Lines errors;
    KeptRecovery kept(files, errors.Sink(), kNativePathStyle);
    EditedLevel level = Edited();
    const auto failure = kept.Keep(level);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->path.find((folder.Path() / "file").string()), std::string::npos) << failure->path;
    EXPECT_FALSE(failure->reason.empty());
    level.editor.Click(6, 6);
    kept.Keep(level);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.lines[0].starts_with("KIVO: cannot write the recovery file ")) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(failure->path), std::string::npos) << errors.lines[0];
    EXPECT_EQ(errors.lines[0].find('\n'), std::string::npos);
}

// Newest first; No removes the file, Yes brings the level back as an Open would, but with
// changes not saved and this editor's own file holding it.
TEST_F(Offer, EachFileInTurnNewestFirst) {
    const std::string levelPath = LevelPath();
    const auto older = LeaveBehind("100", TextOfLevel(levelPath, Built()));
    const auto newer = LeaveBehind("200", TextOfLevel("", LevelGrid{}));
    SetChanged(older, 9, 5);
    SetChanged(newer, 21, 15);
    toolkit.askAnswers = {Answer::No, Answer::Yes};
    const auto changed = OfferAll();
    ASSERT_TRUE(changed);
    EXPECT_EQ(
        toolkit.boxes,
        (std::vector<Box>{
            {"ask", "KIVO ended before this level was saved: a new level, last changed 2026-12-21 21:15. Restore it?",
             kRestoreTitle, ""},
            {"ask",
             "The level last saved as " + levelPath +
                 " was not saved when KIVO ended, last changed 2026-12-21 09:05. Restore it?",
             kRestoreTitle, ""}}));
    EXPECT_EQ(level.editor.Grid(), Built());
    EXPECT_TRUE(level.editor.Modified());
    EXPECT_FALSE(level.editor.CanUndo());
    EXPECT_EQ(level.path, levelPath);
    EXPECT_EQ(WindowTitle(level, kNativePathStyle), "lvl.x* - KIVO alpha");
    EditedLevel opened;
    opened.editor.Load(Built());
    EXPECT_EQ(level.editor.Palette(), opened.editor.Palette()) << "the palette as an Open leaves it";
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_FALSE(std::filesystem::exists(newer));
    ASSERT_TRUE(files.OwnPath());
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*files.OwnPath())), TextOfLevel(levelPath, Built()));
    EXPECT_EQ(EndingIn(kLockSuffix).size(), 1u) << "this editor's own only";
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

// A second Yes drops the level brought back first only once the user agrees to; otherwise the
// file stays for a later start.
TEST_F(Offer, ASecondYesAsksBeforeTheFirstLevelIsDropped) {
    const auto older = LeaveBehind("100", TextOfLevel("", LevelGrid{}));
    const auto newer = LeaveBehind("200", TextOfLevel("", Built()));
    SetChanged(older, 9, 5);
    SetChanged(newer, 21, 15);
    toolkit.askAnswers = {Answer::Yes, Answer::Yes};
    toolkit.yesNoAnswers = {false};
    OfferAll();
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[2].prompt, "Discard the changes to this level?");
    EXPECT_EQ(level.editor.Grid(), Built());
    EXPECT_EQ(WindowTitle(level, kNativePathStyle), "KIVO alpha*");
    EXPECT_TRUE(std::filesystem::exists(older));
    RecoveryFolder later(Folder());
    EXPECT_EQ(Takeable(later), std::vector<std::string>{older.string()}) << "let go for a later start";
}

// Esc or the close box leaves the file where it is, to be offered at the next start; the running
// editor does not ask again.
TEST_F(Offer, ADismissedQuestionLeavesTheFileForTheNextStart) {
    const auto path = LeaveBehind("100", TextOfLevel(LevelPath(), Built()));
    toolkit.askAnswers = {Answer::Dismissed};
    EXPECT_FALSE(OfferAll());
    EXPECT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(ReadBytes(path), TextOfLevel(LevelPath(), Built()));
    EXPECT_FALSE(level.editor.Modified());
    EXPECT_EQ(level.editor.Grid(), LevelGrid{});
    RecoveryFolder next(Folder());
    EXPECT_EQ(Takeable(next), std::vector<std::string>{path.string()});
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

// A file that is not one this program wrote whole is never offered: it is moved aside with one
// line on standard error, and the level stays as it was.
TEST_F(Offer, ADamagedFileIsMovedAsideAndNeverOffered) {
    const std::string whole = TextOfLevel(LevelPath(), Built());
    const auto named = [](const std::string& path) {
        return std::string(kRecoveryHeader) + "\nfile " + std::to_string(path.size()) + " " + path + "\n" +
               TextOf(Built());
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short in the level", whole.substr(0, whole.size() - 40)},
        {"cut short in the file's line", whole.substr(0, 24)},
        {"the file's length past the end", std::string(kRecoveryHeader) + "\nfile 900 /levels/lvl.x\n"},
        {"not a level", std::string(kRecoveryHeader) + "\nfile 0 \nlevel={}\r\n"},
        {"too large, though whole", TextOfLevel(LevelPath() + std::string(kRecoveryFileLimit, 'a'), Built())},
        {"another program's", "[Desktop Entry]\nName=KIVO\n"},
        {"a later format", "KIVO recovery 2\n" + whole.substr(whole.find('\n') + 1)},
        {"a level text alone", TextOf(Built())},
        {"a file named with a line feed", named(LevelPath() + "\n" + LevelPath())},
        {"a file named with an escape", named(LevelPath("\x1b[2Jlvl.x"))},
        {"a file named with a C1 control", named(LevelPath("\xc2\x9blvl.x"))},
        {"a file named with a line separator", named(LevelPath("\xe2\x80\xa8lvl.x"))},
        {"a relative path", named("levels/lvl.x")},
        {"a bare name", named("lvl.x")},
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
        EXPECT_FALSE(level.editor.Modified());
        std::filesystem::remove(path.string() + kSetAsideSuffix);
    }
}

// A damaged file that cannot be renamed aside (a folder holds its new name) is reported and let
// go: the next start finds it again.
TEST_F(Offer, ARenameAsideThatFailsIsReportedAndTheFileIsOfferedAgain) {
    const auto path = LeaveBehind("7", "not a recovery file");
    std::filesystem::create_directories(path.string() + kSetAsideSuffix + "/full");
    EXPECT_FALSE(OfferAll());
    EXPECT_EQ(ReadBytes(path), "not a recovery file");
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("could not be moved aside"), std::string::npos) << errors.lines[0];
    RecoveryFolder next(Folder());
    EXPECT_EQ(Takeable(next), std::vector<std::string>{path.string()});
}

// After Yes the level has its file's folder, where Open and Save As start.
TEST_F(Offer, TheDialogsStartInTheFolderOfTheLevelBroughtBack) {
    const std::string levelPath = LevelPath();
    LeaveBehind("100", TextOfLevel(levelPath, Built()));
    toolkit.askAnswers = {Answer::Yes};
    ASSERT_TRUE(OfferAll());
    const std::string levels = (folder.Path() / "levels").string();
    toolkit.yesNoAnswers = {true};
    OpenLevel(level, toolkit, reader, kNativePathStyle);
    SaveFileSystem saves;
    SaveLevelAs(level, toolkit, saves, kNativePathStyle);
    ASSERT_EQ(toolkit.boxes.size(), 4u);
    EXPECT_EQ(toolkit.boxes[2], (Box{"open", "", std::nullopt, levels}));
    EXPECT_EQ(toolkit.boxes[3].kind, "save");
    EXPECT_EQ(toolkit.boxes[3].defaultText, levels);
}

}  // namespace
