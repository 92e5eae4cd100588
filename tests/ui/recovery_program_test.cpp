// The recovery file of the real program, started as a user starts it with a state folder of the
// test's own, clicked by a preloaded library (drive_editor.cpp) and ended by SIGKILL as a crash
// or a power cut ends it, then started again.
#include <gtest/gtest.h>

#include <thread>

#include "DrivenProgram.h"
#include "LevelEditor.h"
#include "RecoveryFolder.h"
#include "TextOf.h"
#include "TilePalette.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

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
    editor.Click(3, 5);
    editor.Click(4, 5);
    editor.Select(11);
    editor.Click(6, 7);
    editor.Select(3);
    editor.Click(9, 2);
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

// The state folder's path runs through a regular file: one line, no box, and editing goes on.
TEST_F(Recovery, AWriteThatFailsPrintsOneLineAndEditingGoesOn) {
    WriteBytes(folder.Path() / "file", "");
    const Ended run = Start({kClicks + " wait:1500 cell:8,8 wait:1500 save exit",
                             "",
                             {},
                             {{"XDG_STATE_HOME", (folder.Path() / "file").string()}}});
    EXPECT_TRUE(run.Well()) << run.status;
    EXPECT_EQ(run.output, "window: KIVO alpha\ndone\n");
    EXPECT_TRUE(run.errors.starts_with("KIVO: cannot write the recovery file ")) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(SavedLevel().empty());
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

}  // namespace
