// The recovery files in a real state folder: this editor's own file kept in step with the level,
// what another editor may take, and what is offered at start-up, with scripted answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "app/Recovery.h"
#include "leveltext/LevelText.h"
#include "platform/NativePathStyle.h"
#include "platform/RecoveryFolder.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/RecoveryFixture.h"
#include "tests/support/SystemWords.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The text keeps what the level's file held when it was opened, by size and hash; a text without
// that line, as an earlier KIVO wrote it, still gives back the level.
TEST_F(RecoveryTest, TheTextKeepsWhatTheLevelsFileHeld) {
    for (const std::string& path : {LevelPath(), LevelPath("a b \xff.x")}) {
        SCOPED_TRACE(path);
        Edited edited(path);
        const std::optional<FileStamp> held = edited.level.FileHeld();
        ASSERT_TRUE(held);
        EXPECT_TRUE(Holds(*held, TextOf(LevelGrid{}))) << "the file as it was opened";
        const std::string text = RecoveryText(edited.level);
        const Result<RecoveredLevel> read = ReadRecoveryText(text, kNativePathStyle);
        ASSERT_TRUE(read) << read.Error().reason;
        ASSERT_TRUE(read->held);
        EXPECT_EQ(read->held->size, held->size);
        EXPECT_EQ(read->held->hash, held->hash);

        const std::size_t line = text.find("\nheld ");
        ASSERT_NE(line, std::string::npos);
        const Result<RecoveredLevel> earlier =
            ReadRecoveryText(text.substr(0, line + 1) + text.substr(text.find('\n', line + 1) + 1), kNativePathStyle);
        ASSERT_TRUE(earlier) << earlier.Error().reason;
        EXPECT_EQ(earlier->path, path);
        EXPECT_EQ(earlier->grid, edited.level.Editor().Grid());
        EXPECT_FALSE(earlier->held);
    }
    Edited unnamed;
    EXPECT_EQ(RecoveryText(unnamed.level).find("\nheld "), std::string::npos) << "a level never saved has no file";
}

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

// An editor that ends with its recovery file still there, as when its removal failed, leaves the
// lock file beside it: both stay for the next editor to take.
TEST_F(RecoveryTest, AnEndWithTheFileStillThereLeavesItsLockBesideIt) {
    std::string path;
    {
        RecoveryFolder own(Folder());
        ASSERT_TRUE(own.Write("level"));
        path = *own.OwnPath();
    }
    const auto file = std::filesystem::u8path(path);
    const auto lock = std::filesystem::u8path(path).replace_extension(kLockSuffix);
    EXPECT_EQ(EndingIn(kRecoverySuffix), std::vector<std::string>{"state/kivo/" + file.filename().string()});
    EXPECT_EQ(EndingIn(kLockSuffix), std::vector<std::string>{"state/kivo/" + lock.filename().string()});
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
    KeptRecovery kept(files, errors.Sink());
    Edited edited(LevelPath());
    EditedLevel& level = edited.level;
    EXPECT_FALSE(kept.Keep(level));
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
    RecoveryFolder files(Folder());
    Lines errors;
    KeptRecovery kept(files, errors.Sink());
    Made made(LevelPath(), Built());
    kept.Keep(made.level);
    EXPECT_EQ(EndingIn(kRecoverySuffix), std::vector<std::string>{});
    made.reader.files.erase(LevelPath());
    made.level.LookAtFile();
    kept.Keep(made.level);
    ASSERT_TRUE(files.OwnPath());
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*files.OwnPath())), RecoveryText(made.level));
    made.reader.files[LevelPath()] = TextOf(Built());
    made.level.LookAtFile();
    kept.Keep(made.level);
    EXPECT_EQ(EndingIn(kRecoverySuffix), std::vector<std::string>{});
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
    const auto failure = kept.Keep(level);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->path.find((folder.Path() / "file").string()), std::string::npos) << failure->path;
    EXPECT_FALSE(failure->reason.empty());
    level.Editor().PlaceAt({6, 6});
    kept.Keep(level);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.lines[0].starts_with("KIVO: cannot write the recovery file ")) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(failure->path), std::string::npos) << errors.lines[0];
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
    Edited edited;
    const std::optional<Failure> failure = kept.Keep(edited.level);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(errors.lines[0].ends_with(" (" + words + "); editing goes on without it")) << errors.lines[0];
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, words) << "the box says the same";
}

// One file is offered in the "Restore Level" question: No removes it, Yes brings the level back as
// an Open would, but with changes not saved and this editor's own file holding it.
TEST_F(Offer, OneFileIsOfferedInTheRestoreLevelQuestion) {
    const std::string levelPath = LevelPath();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        toolkit.boxes.clear();
        const auto left = LeaveBehind("100", TextOfLevel(levelPath, Built()));
        SetChanged(left, 9, 5);
        toolkit.askAnswers = {answer};
        const auto changed = OfferAll();
        EXPECT_EQ(toolkit.boxes, (std::vector<Box>{{"ask",
                                                    "The level last saved as " + levelPath +
                                                        " was not saved when KIVO ended, last changed 2026-12-21 "
                                                        "09:05. Restore it?",
                                                    kRestoreTitle, ""}}));
        EXPECT_FALSE(std::filesystem::exists(left));
        EXPECT_EQ(changed.has_value(), answer == Answer::Yes);
        EXPECT_EQ(errors.lines, std::vector<std::string>{});
    }
    EXPECT_EQ(level.Editor().Grid(), Built());
    EXPECT_TRUE(level.Editor().Modified());
    EXPECT_FALSE(level.Editor().CanUndo());
    EXPECT_EQ(level.Path(), levelPath);
    EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");
    LevelEditor opened;
    opened.Load(Built());
    EXPECT_EQ(level.Editor().Palette(), opened.Palette()) << "the palette as an Open leaves it";
    ASSERT_TRUE(files.OwnPath());
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(*files.OwnPath())), TextOfLevel(levelPath, Built()));
    EXPECT_EQ(EndingIn(kLockSuffix).size(), 1u) << "this editor's own only";
}

// More than one file is one question: a list, newest first, of each level's file or "(no file)"
// and the time it last changed. The level restored goes; the others stay, with no lock file
// beside them, and the next start offers them again.
TEST_F(Offer, ManyFilesAreOfferedInOneListNewestFirst) {
    const std::string levelPath = LevelPath(), otherPath = LevelPath("other.x");
    const auto older = LeaveBehind("100", TextOfLevel(levelPath, Built()));
    const auto newer = LeaveBehind("200", TextOfLevel("", LevelGrid{}));
    const auto middle = LeaveBehind("300", TextOfLevel(otherPath, LevelGrid{}));
    SetChanged(older, 9, 5);
    SetChanged(newer, 21, 15);
    SetChanged(middle, 12, 30);
    toolkit.listAnswers = {{ListChoice::Kind::Take, {2}}};
    ASSERT_TRUE(OfferAll());
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].kind, "list");
    EXPECT_EQ(toolkit.listRows[0], (std::vector<ListRow>{{"(no file)", "2026-12-21 21:15"},
                                                         {otherPath, "2026-12-21 12:30"},
                                                         {levelPath, "2026-12-21 09:05"}}));
    EXPECT_EQ(level.Editor().Grid(), Built());
    EXPECT_EQ(level.WindowTitle(), "lvl.x* - KIVO alpha");
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_TRUE(std::filesystem::exists(newer) && std::filesystem::exists(middle));
    EXPECT_EQ(EndingIn(kLockSuffix).size(), 1u) << "this editor's own only";
    EXPECT_EQ(errors.lines, std::vector<std::string>{});

    FakeToolkit next;
    RecoveryFolder nextFiles(Folder());
    KeptRecovery nextKept(nextFiles, errors.Sink());
    EditedLevel nextLevel({next, levelFiles, reader, kNativePathStyle});
    EXPECT_FALSE(OfferLeftBehind(nextLevel, nextKept));
    ASSERT_EQ(next.listRows.size(), 1u);
    EXPECT_EQ(next.listRows[0],
              (std::vector<ListRow>{{"(no file)", "2026-12-21 21:15"}, {otherPath, "2026-12-21 12:30"}}));
}

// Esc leaves every file as it was and no lock file in the folder: not beside the files examined,
// nor the locks that dead editors left beside theirs. A running editor's file is not offered, and
// its lock stays.
TEST_F(Offer, EscLeavesEveryFileAndNoLockFile) {
    constexpr int kFiles = 300;
    std::vector<std::filesystem::path> left;
    for (int i = 0; i < kFiles; ++i) {
        left.push_back(LeaveBehind(std::to_string(1000 + i), TextOfLevel("", Built())));
        if (i % 3 == 0) WriteBytes(State() / ("level-" + std::to_string(1000 + i) + kLockSuffix), "");
    }
    RecoveryFolder running(Folder());
    ASSERT_TRUE(running.Write(TextOfLevel("", Built())));
    OfferAll();
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].kind, "list");
    EXPECT_EQ(toolkit.listRows[0].size(), static_cast<std::size_t>(kFiles)) << "the running editor's is not offered";
    for (const auto& path : left) EXPECT_EQ(ReadBytes(path), TextOfLevel("", Built())) << path;
    const auto lock = std::filesystem::u8path(*running.OwnPath()).replace_extension(kLockSuffix);
    EXPECT_EQ(EndingIn(kLockSuffix), std::vector<std::string>{"state/kivo/" + lock.filename().string()});
    EXPECT_EQ(EndingIn(kRecoverySuffix).size(), static_cast<std::size_t>(kFiles + 1));
}

// Restoring asks first when the level holds changes, and No leaves the file for a later start,
// whether the question is the one box or the list.
TEST_F(Offer, ARestoreAsksBeforeTheLevelsChangesAreDropped) {
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        std::filesystem::remove_all(State());
        const auto left = LeaveBehind("100", TextOfLevel("", Built()));
        if (count == 2) LeaveBehind("200", TextOfLevel("", Built()));
        SetChanged(left, 21, 15);
        Edited edited;  // a level with changes
        FakeToolkit& asked = edited.toolkit;
        asked.askAnswers = {Answer::Yes};
        asked.listAnswers = {{ListChoice::Kind::Take, {0}}};
        asked.yesNoAnswers = {false};
        RecoveryFolder started(Folder());
        KeptRecovery startedKept(started, errors.Sink());
        EXPECT_FALSE(OfferLeftBehind(edited.level, startedKept));
        ASSERT_EQ(asked.boxes.size(), 2u);
        EXPECT_EQ(asked.boxes[0].kind, count == 1 ? "ask" : "list");
        EXPECT_EQ(asked.boxes[1].prompt, "Discard the changes to this level?");
        EXPECT_NE(edited.level.Editor().Grid(), Built());
        EXPECT_TRUE(std::filesystem::exists(left));
        EXPECT_EQ(EndingIn(kLockSuffix), std::vector<std::string>{});
        RecoveryFolder later(Folder());
        EXPECT_EQ(Takeable(later).size(), static_cast<std::size_t>(count)) << "let go for a later start";
    }
}

// Esc or the close box leaves the file where it is, to be offered at the next start; the running
// editor does not ask again.
TEST_F(Offer, ADismissedQuestionLeavesTheFileForTheNextStart) {
    const auto path = LeaveBehind("100", TextOfLevel(LevelPath(), Built()));
    toolkit.askAnswers = {Answer::Dismissed};
    EXPECT_FALSE(OfferAll());
    EXPECT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(ReadBytes(path), TextOfLevel(LevelPath(), Built()));
    EXPECT_FALSE(level.Editor().Modified());
    EXPECT_EQ(level.Editor().Grid(), LevelGrid{});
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
    std::string heldMalformed = named(LevelPath());
    heldMalformed.insert(heldMalformed.find(TextOf(Built())), "held 12 not-a-hash\n");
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
        {"what the file held, malformed", heldMalformed},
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
    level.Open();
    level.SaveAs();
    ASSERT_EQ(toolkit.boxes.size(), 4u);
    EXPECT_EQ(toolkit.boxes[2], (Box{"open", "", std::nullopt, levels}));
    EXPECT_EQ(toolkit.boxes[3].kind, "save");
    EXPECT_EQ(toolkit.boxes[3].defaultText, levels);
}

// After Yes, the first save onto the level's file asks "File Changed" when the file is not the
// bytes the recovery file says it held at the last open or save: No leaves it as it is, Yes
// writes the level. A file as it was, or one the recovery file says nothing of, is replaced as
// any save replaces it; one removed since is written again, as there is nothing to replace.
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
        {"removed since", opened, std::nullopt, false},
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
        toolkit.askAnswers = {Answer::Yes};    // Restore Level
        toolkit.yesNoAnswers = {false, true};  // then No and Yes when asked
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
