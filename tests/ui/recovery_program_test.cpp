// The recovery file of the real program, started as a user starts it with a state folder of the
// test's own, clicked by a preloaded library (drive_editor.cpp) and ended by SIGKILL as a crash
// or a power cut ends it, then started again.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/Recovery.h"
#include "model/LevelEditor.h"
#include "platform/RecoveryFolder.h"
#include "tests/support/DrivenProgram.h"
#include "tests/support/TextOf.h"
#include "ui/widgets/TilePalette.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The program's own lines on standard error; a box offscreen makes Qt add some of its own.
std::vector<std::string> KivoLines(const std::string& errors) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < errors.size();) {
        const std::size_t end = std::min(errors.find('\n', at), errors.size());
        if (errors.compare(at, 5, "KIVO:") == 0) lines.push_back(errors.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The program, and what its state folder keeps.
class Recovery : public DrivenProgram {
protected:
    // The recovery files and lock files in the state folder.
    std::vector<std::string> Kept() const {
        std::vector<std::string> kept;
        for (const std::string& name : folder.Entries())
            if (name.starts_with("state/") && (name.ends_with(kRecoverySuffix) || name.ends_with(kLockSuffix)))
                kept.push_back(name);
        return kept;
    }
    std::vector<std::string> RecoveryFiles() const {
        std::vector<std::string> files;
        for (const std::string& name : Kept())
            if (name.ends_with(kRecoverySuffix)) files.push_back(name);
        return files;
    }
    std::string SavedLevel() const { return ReadBytes(program.parent_path() / "Created Levels"); }
};

// The clicks of the first run, and the level they build.
const std::string kClicks =
    SlotStep(4) + " cell:3,5 cell:4,5 " + SlotStep(11) + " cell:6,7 " + SlotStep(3) + " cell:9,2";
LevelGrid ClicksBuild() {
    LevelEditor editor;
    editor.Select(4);
    editor.PlaceAt({3, 5});
    editor.PlaceAt({4, 5});
    editor.Select(11);
    editor.PlaceAt({6, 7});
    editor.Select(3);
    editor.PlaceAt({9, 2});
    return editor.Grid();
}

TEST_F(Recovery, KilledAfterAFewClicksTheNextStartOffersTheLevelAndYesBringsItBack) {
    ASSERT_NE(ClicksBuild(), LevelGrid{});
    const Ended killed = Start({kClicks}, "done");
    ASSERT_TRUE(killed.Killed()) << killed.status << killed.errors;
    ASSERT_EQ(RecoveryFiles().size(), 1u) << killed.output;

    const Ended restored = Start({"save exit", "yes"});
    EXPECT_TRUE(restored.Well()) << restored.status << restored.errors;
    const std::string question =
        "box: Restore Level | KIVO ended before this level was saved: a new level, last changed ";
    ASSERT_EQ(restored.output.substr(0, question.size()), question) << restored.output;
    EXPECT_NE(restored.output.find(". Restore it?\nwindow: KIVO alpha*\ndone\n"), std::string::npos) << restored.output;
    EXPECT_EQ(SavedLevel(), TextOf(ClicksBuild()));
    EXPECT_EQ(Kept(), std::vector<std::string>{}) << "saved, then a normal end";

    const Ended next = Start({"exit"});
    EXPECT_TRUE(next.Well()) << next.status;
    EXPECT_EQ(next.output, "window: KIVO alpha\ndone\n");
}

TEST_F(Recovery, NoDropsTheLevelAndTheNextStartAsksNothing) {
    ASSERT_TRUE(Start({kClicks}, "done").Killed());
    const Ended declined = Start({"exit", "no"});
    EXPECT_TRUE(declined.Well()) << declined.status << declined.errors;
    EXPECT_TRUE(declined.Asked("Restore Level")) << declined.output;
    EXPECT_NE(declined.output.find("window: KIVO alpha\n"), std::string::npos) << declined.output;
    EXPECT_EQ(Kept(), std::vector<std::string>{});
    const Ended next = Start({"exit"});
    EXPECT_EQ(next.output, "window: KIVO alpha\ndone\n");
}

// A normal Exit after changes, dropped with Yes, and a save followed by a kill leave nothing.
TEST_F(Recovery, ANormalExitAndASaveLeaveNoRecoveryFile) {
    const Ended exited = Start({kClicks + " wait:1500 exit", "yes"});
    EXPECT_TRUE(exited.Well()) << exited.status << exited.errors;
    EXPECT_NE(exited.output.find(" | Discard the changes to this level?\n"), std::string::npos) << exited.output;
    EXPECT_EQ(Kept(), std::vector<std::string>{});

    const Ended saved = Start({kClicks + " wait:1500 save"}, "done");
    EXPECT_TRUE(saved.Killed());
    EXPECT_EQ(RecoveryFiles(), std::vector<std::string>{});
    EXPECT_EQ(SavedLevel(), TextOf(ClicksBuild()));
}

// A running editor's file is its own: an editor started beside it asks nothing about it and
// leaves it alone, and the file is offered once its editor has been killed.
TEST_F(Recovery, TwoEditorsAtOnceKeepTheirOwnFiles) {
    std::thread first([&] { EXPECT_TRUE(Start({kClicks}, "done", 5).Killed()); });
    for (int tries = 0; RecoveryFiles().empty() && tries < 100; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    const Ended beside = Start({"cell:5,5 wait:1500 exit", "yes"});
    EXPECT_TRUE(beside.Well()) << beside.status;
    EXPECT_FALSE(beside.Asked("Restore Level")) << beside.output;
    EXPECT_EQ(RecoveryFiles().size(), 1u) << "the first editor's, left alone";
    first.join();
    const Ended next = Start({"exit", "no"});
    EXPECT_TRUE(next.Asked("Restore Level")) << next.output;
    EXPECT_EQ(next.output.find("box: Restore Level"), next.output.rfind("box: Restore Level")) << next.output;
    EXPECT_EQ(Kept(), std::vector<std::string>{});
}

TEST_F(Recovery, ADamagedFileIsMovedAsideWithALineOnStandardError) {
    std::filesystem::create_directories(state / "kivo");
    WriteBytes(state / "kivo" / "level-1.recovery", "KIVO recovery 1\nfile 0 \nlevel={\r\n");
    const Ended run = Start({"exit"});
    EXPECT_TRUE(run.Well()) << run.status;
    EXPECT_EQ(run.output, "window: KIVO alpha\ndone\n");
    EXPECT_TRUE(std::filesystem::exists(state / "kivo" / "level-1.recovery.damaged"));
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(run.errors.starts_with("KIVO: the recovery file ")) << run.errors;
}

// The state folder's path runs through a regular file: one line, one box at the first change,
// and editing goes on.
TEST_F(Recovery, AWriteThatFailsPrintsOneLineAndEditingGoesOn) {
    WriteBytes(folder.Path() / "file", "");
    const Ended run = Start({kClicks + " wait:1500 cell:8,8 wait:1500 save exit",
                             "",
                             {},
                             {{"XDG_STATE_HOME", (folder.Path() / "file").string()}}});
    EXPECT_TRUE(run.Well()) << run.status;
    EXPECT_TRUE(
        run.output.starts_with("window: KIVO alpha\nbox: Recovery Off | KIVO cannot keep a recovery copy of "
                               "this level ("))
        << run.output;
    EXPECT_EQ(run.Boxes("Recovery Off"), 1u) << run.output;
    const std::vector<std::string> lines = KivoLines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_TRUE(lines[0].starts_with("KIVO: cannot write the recovery file ")) << run.errors;
    LevelEditor placed;
    placed.Load(ClicksBuild());
    placed.Select(3);
    placed.PlaceAt({8, 8});
    EXPECT_EQ(SavedLevel(), TextOf(placed.Grid()));
}

// With "kivo FILE" the question comes first; FILE is opened after the question before the
// changes brought back are dropped.
TEST_F(Recovery, AFileOnTheCommandLineIsOpenedAfterTheQuestion) {
    ASSERT_TRUE(Start({kClicks}, "done").Killed());
    const auto level = folder.Path() / "lvl.x";
    WriteBytes(level, TextOf(LevelGrid{}));
    const Ended run = Start({"exit", "yes,yes", {level.string()}});
    EXPECT_TRUE(run.Well()) << run.status;
    const std::size_t restore = run.output.find("box: Restore Level | ");
    const std::size_t discard = run.output.find(" | Discard the changes to this level?\n");
    ASSERT_NE(restore, std::string::npos) << run.output;
    ASSERT_NE(discard, std::string::npos) << run.output;
    EXPECT_LT(restore, discard);
    EXPECT_NE(run.output.find("window: lvl.x - KIVO alpha\ndone\n"), std::string::npos) << run.output;
    EXPECT_EQ(Kept(), std::vector<std::string>{});
}

// A level as the editor writes it into a recovery file, with the file named.
std::string RecoveryOf(const std::string& path, const LevelGrid& grid) {
    return std::string(kRecoveryHeader) + "\nfile " + std::to_string(path.size()) + " " + path + "\n" + TextOf(grid);
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The state folder as the user may find it: clicks, a wait for the recovery write, Save to Disk,
// another click and a wait, then a kill. Editing and the save go on in every case; a folder that is
// not the user's own, or a write that cannot be made, gets no recovery file and one box.
TEST_F(Recovery, WhateverTheStateFolderEditingAndSavingGoOn) {
    const auto level = folder.Path() / "levels" / "castle.x";
    const auto kivo = state / "kivo";
    LevelEditor placed;
    placed.Load(ClicksBuild());
    placed.Select(3);
    placed.PlaceAt({8, 8});
    const rlim_t fullAt = TextOf(ClicksBuild()).size();  // the saves fit; a recovery file does not
    ASSERT_GT(RecoveryOf("", placed.Grid()).size(), fullAt);
    ASSERT_GT(RecoveryOf("", ClicksBuild()).size(), fullAt);
    const auto makeFolder = [&](mode_t mode) {
        std::filesystem::create_directories(kivo);
        chmod(state.c_str(), 0700);
        chmod(kivo.c_str(), mode);
    };
    const struct {
        const char* what;
        std::function<void()> before;
        std::function<void(pid_t)> started;
        rlim_t fileSizeLimit;
        bool kept;  // a recovery file written; else one "Recovery Off" box
        bool needsRoot;
        bool noStateFolder = false;  // neither XDG_STATE_HOME nor HOME set
        std::string line = {};       // the program's one line on standard error, when the row names it
    } cases[] = {
        {"none yet: the editor makes it", [] {}, {}, RLIM_INFINITY, true, false},
        {"the user's own, mode 0700", [&] { makeFolder(0700); }, {}, RLIM_INFINITY, true, false},
        {"a link at the recovery file's name to a level", [&] { makeFolder(0700); },
         [&](pid_t pid) {
             std::filesystem::create_symlink(level, kivo / ("level-" + std::to_string(pid) + kRecoverySuffix));
         },
         RLIM_INFINITY, true, false},
        {"mode 0777", [&] { makeFolder(0777); }, {}, RLIM_INFINITY, false, false},
        {"owned by another user",
         [&] {
             makeFolder(0700);
             EXPECT_EQ(chown(kivo.c_str(), 65534, 65534), 0);
         },
         {},
         RLIM_INFINITY,
         false,
         true},
        {"a full file system (a file-size limit)", [] {}, {}, fullAt, false, false},
        {"none at all: neither XDG_STATE_HOME nor HOME set",
         [] {},
         {},
         RLIM_INFINITY,
         false,
         false,
         true,
         "KIVO: cannot write a recovery file (neither XDG_STATE_HOME nor HOME is set, so there is no state "
         "folder); editing goes on without it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) continue;  // only root can give a folder away
        std::filesystem::remove_all(state);
        std::filesystem::remove(program.parent_path() / "Created Levels");
        std::filesystem::create_directories(level.parent_path());
        WriteBytes(level, TextOf(LevelGrid{}));
        c.before();
        Session session(kClicks + " wait:1500 save cell:8,8 wait:1500");
        session.started = c.started;
        const rlim_t limit = c.fileSizeLimit;
        const bool noStateFolder = c.noStateFolder;
        session.prepare = [limit, noStateFolder] {
            rlimit size{};
            getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &size);
            if (noStateFolder) {
                unsetenv("XDG_STATE_HOME");
                unsetenv("HOME");
            }
        };
        const Ended run = Start(session, "done", 0.3);
        EXPECT_TRUE(run.Killed()) << run.status << run.errors;
        EXPECT_EQ(SavedLevel(), TextOf(ClicksBuild())) << run.errors;
        EXPECT_EQ(ReadBytes(level), TextOf(LevelGrid{})) << "the level stays byte for byte";
        const std::vector<std::string> kept = RecoveryFiles();
        if (c.kept) {
            EXPECT_EQ(run.Boxes("Recovery Off"), 0u) << run.output;
            ASSERT_EQ(kept.size(), 1u) << run.output << run.errors;
            const auto file = folder.Path() / kept[0];
            EXPECT_FALSE(std::filesystem::is_symlink(file));
            EXPECT_EQ(ModeOf(file), 0600u);
            EXPECT_EQ(ModeOf(kivo), 0700u);
            const Result<RecoveredLevel> read = ReadRecoveryText(ReadBytes(file), PathStyle::Posix);
            ASSERT_TRUE(read) << read.Error().reason;
            EXPECT_EQ(read->grid, placed.Grid());
        } else {
            EXPECT_EQ(kept, std::vector<std::string>{});
            EXPECT_EQ(run.Boxes("Recovery Off"), 1u) << run.output;
            EXPECT_NE(run.output.find("box: Recovery Off | KIVO cannot keep a recovery copy of this level ("),
                      std::string::npos)
                << run.output;
        }
        if (!c.line.empty()) {
            EXPECT_EQ(KivoLines(run.errors), std::vector<std::string>{c.line}) << run.errors;
        }
    }
}

// Esc and the close box leave the file for the next start, which offers it again; Enter, on the
// default button, restores the level.
TEST_F(Recovery, RestoreLevelAnsweredWithEscIsOfferedAgainAndEnterRestores) {
    ASSERT_TRUE(Start({kClicks}, "done").Killed());
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    for (const char* dismiss : {"esc", "close"}) {
        SCOPED_TRACE(dismiss);
        const Ended run = Start({"exit", dismiss});
        EXPECT_TRUE(run.Well()) << run.status << run.errors;
        EXPECT_EQ(run.Boxes("Restore Level"), 1u) << run.output;
        EXPECT_NE(run.output.find("Restore it?\nwindow: KIVO alpha\ndone\n"), std::string::npos) << run.output;
        EXPECT_EQ(RecoveryFiles().size(), 1u);
    }
    const Ended restored = Start({"save exit", "enter"});
    EXPECT_TRUE(restored.Well()) << restored.status << restored.errors;
    EXPECT_NE(restored.output.find("Restore it?\nwindow: KIVO alpha*\ndone\n"), std::string::npos) << restored.output;
    EXPECT_EQ(SavedLevel(), TextOf(ClicksBuild()));
    EXPECT_EQ(Kept(), std::vector<std::string>{});
}

// A recovery file planted by another program: one naming a file is offered by that file's whole
// path; one whose name hides characters or is relative is moved aside unasked.
TEST_F(Recovery, APlantedFileShowsTheWholePathOrIsMovedAside) {
    const std::string other = (folder.Path() / "some where" / "other.x").string();
    const struct {
        const char* what;
        std::string path;
        bool offered;
    } cases[] = {
        {"another file", other, true},
        {"a name with a line feed and escapes", other + "\n\x1b[1A\x1b[2Klvl.x", false},
        {"a relative path", "lvl.x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(state / "kivo");
        chmod((state / "kivo").c_str(), 0700);
        WriteBytes(state / "kivo" / "level-1.recovery", RecoveryOf(c.path, ClicksBuild()));
        const Ended run = Start({"exit"});
        EXPECT_TRUE(run.Well()) << run.status;
        if (c.offered) {
            EXPECT_TRUE(run.output.starts_with("box: Restore Level | The level last saved as " + other +
                                               " was not saved when KIVO ended, last changed "))
                << run.output;
            EXPECT_EQ(KivoLines(run.errors), std::vector<std::string>{});
        } else {
            EXPECT_EQ(run.output, "window: KIVO alpha\ndone\n");
            EXPECT_TRUE(std::filesystem::exists(state / "kivo" / "level-1.recovery.damaged"));
            EXPECT_EQ(KivoLines(run.errors).size(), 1u) << run.errors;
        }
    }
}

// Files left behind as killed editors leave them, each beside its lock file.
void LeaveBehind(const std::filesystem::path& kivo, int count, const std::string& text) {
    std::filesystem::create_directories(kivo);
    chmod(kivo.c_str(), 0700);
    for (int i = 0; i < count; ++i) {
        const std::string stem = "level-" + std::to_string(100000 + i);
        WriteBytes(kivo / (stem + kRecoverySuffix), text);
        if (i % 2 == 0) WriteBytes(kivo / (stem + kLockSuffix), "");
    }
}

// A thousand files left behind under a limit of 64 descriptors: one list of them all, none moved
// aside, and Esc leaves every one of them and no lock file.
TEST_F(Recovery, AThousandFilesUnderALowDescriptorLimitAreAllOffered) {
    constexpr int kFiles = 1000;
    LeaveBehind(state / "kivo", kFiles, RecoveryOf("", ClicksBuild()));
    Session session("exit", "esc");
    session.prepare = [] {
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &files);
    };
    const Ended run = Start(session);
    EXPECT_TRUE(run.Well()) << run.status << run.errors;
    EXPECT_TRUE(run.output.starts_with("list: Restore Level | 1000 rows, first (no file) ")) << run.output;
    EXPECT_EQ(run.Boxes("Restore Level"), 0u);
    EXPECT_EQ(KivoLines(run.errors), std::vector<std::string>{});
    EXPECT_EQ(RecoveryFiles().size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(Kept().size(), static_cast<std::size_t>(kFiles)) << "no lock file";
    for (const std::string& name : folder.Entries()) EXPECT_FALSE(name.ends_with(kSetAsideSuffix)) << name;
}

// 300 files left behind are one question, answered from the keyboard with the focus in the list:
// Esc leaves every file and no lock file; a start that restores one (the fourth, Down three times
// and Enter) saves it, and the next start offers the 299 others; Delete removes the one selected.
TEST_F(Recovery, ThreeHundredFilesAreOneListEscLeavesThemAndTheRestAreOfferedAgain) {
    constexpr int kFiles = 300;
    const auto kivo = state / "kivo";
    LeaveBehind(kivo, kFiles, RecoveryOf("", ClicksBuild()));
    const std::string fourth = "state/kivo/level-100296" + std::string(kRecoverySuffix);
    for (int i = 0; i < kFiles; ++i)  // each a minute older than the one before: level-100299 the newest
        std::filesystem::last_write_time(
            kivo / ("level-" + std::to_string(100000 + i) + kRecoverySuffix),
            std::filesystem::file_time_type::clock::now() - std::chrono::minutes(kFiles - i));
    const std::string list = "list: Restore Level | ";

    const Ended left = Start({"exit", "esc"});
    EXPECT_TRUE(left.Well()) << left.status << left.errors;
    EXPECT_TRUE(left.output.starts_with(list + "300 rows, first (no file) ")) << left.output;
    EXPECT_NE(left.output.find(", focus ListBoxRows\nwindow: KIVO alpha\ndone\n"), std::string::npos) << left.output;
    EXPECT_EQ(left.output.find(list, 1), std::string::npos) << "one box";
    EXPECT_EQ(Kept().size(), static_cast<std::size_t>(kFiles)) << "every file, and no lock file";

    const Ended restored = Start({"save exit", "row:3"});
    EXPECT_TRUE(restored.Well()) << restored.status << restored.errors;
    EXPECT_TRUE(restored.output.starts_with(list + "300 rows")) << restored.output;
    EXPECT_NE(restored.output.find("window: KIVO alpha*\ndone\n"), std::string::npos) << restored.output;
    EXPECT_EQ(SavedLevel(), TextOf(ClicksBuild()));
    std::vector<std::string> stay = RecoveryFiles();
    EXPECT_EQ(stay.size(), static_cast<std::size_t>(kFiles - 1));
    EXPECT_EQ(std::find(stay.begin(), stay.end(), fourth), stay.end()) << "the one restored";
    EXPECT_EQ(Kept().size(), stay.size()) << "no lock file";

    const Ended next = Start({"exit", "delete,esc"});
    EXPECT_TRUE(next.Well()) << next.status << next.errors;
    EXPECT_TRUE(next.output.starts_with(list + "299 rows")) << next.output;
    EXPECT_NE(next.output.find("\n" + list + "298 rows"), std::string::npos) << "asked again after the removal";
    EXPECT_EQ(RecoveryFiles().size(), static_cast<std::size_t>(kFiles - 2));
    EXPECT_EQ(Kept().size(), static_cast<std::size_t>(kFiles - 2)) << "no lock file";
}

}  // namespace
