// Two real editors, or an editor and another program, on one level file: the program started as a
// user starts it and driven from outside (drive_editor.cpp), the file changed beside it.
#include <gtest/gtest.h>

#include <thread>

#include "model/LevelEditor.h"
#include "platform/RecoveryFolder.h"
#include "tests/support/DrivenProgram.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The clicks the steps "slot:S cell:R,C" make on a board loaded as given.
LevelGrid Clicked(const LevelGrid& loaded, int slot, int row, int column) {
    LevelEditor editor;
    editor.Load(loaded);
    editor.Select(slot);
    editor.PlaceAt({row, column});
    return editor.Grid();
}

class OutsideChange : public DrivenProgram {
protected:
    std::filesystem::path signal = folder.Path() / "go";
    std::map<std::string, std::string> Awaiting() const { return {{"KIVO_DRIVE_AWAIT", signal.string()}}; }

    // Waits, a while at most, until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int tries = 0; !condition() && tries < 600; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return condition();
    }
    bool HasRecoveryFile() const {
        for (const std::string& name : folder.Entries())
            if (name.starts_with("state/") && name.ends_with(kRecoverySuffix)) return true;
        return false;
    }
};

// Save to Disk in one editor and then in another: the first, activated, marks its title and asks
// before its level is dropped at Exit; the second, whose level the file holds, asks nothing.
TEST_F(OutsideChange, TwoEditorsSavingToDiskInTurn) {
    const auto saved = program.parent_path() / "Created Levels";
    Ended first;
    std::thread firstRun([&] {
        first = Start({SlotStep(4) + " cell:3,5 save title await title activate title exit", "yes", {}, Awaiting()});
    });
    const std::string firstLevel = TextOf(Clicked(LevelGrid{}, 4, 3, 5));
    const bool firstSaved = WaitFor([&] { return std::filesystem::exists(saved) && ReadBytes(saved) == firstLevel; });
    const Ended second = firstSaved ? Start({SlotStep(11) + " cell:6,7 save title exit"}) : Ended{};
    WriteBytes(signal, "");
    firstRun.join();
    ASSERT_TRUE(firstSaved) << first.output << first.errors;

    EXPECT_TRUE(second.Well()) << second.status << second.errors;
    EXPECT_EQ(second.output, "window: KIVO alpha\nwindow: Created Levels - KIVO alpha\ndone\n");
    EXPECT_NE(ReadBytes(saved), firstLevel);
    EXPECT_TRUE(first.Well()) << first.status << first.errors;
    EXPECT_NE(first.output.find("window: Created Levels - KIVO alpha\n"
                                "window: Created Levels - KIVO alpha\n"
                                "window: Created Levels* - KIVO alpha\n"
                                "box: KIVO | Discard the changes to this level?\n"),
              std::string::npos)
        << first.output;
}

// Ctrl+S onto the level's file after another program wrote it asks "File Changed": No leaves the
// other program's bytes and the mark, Yes writes the level.
TEST_F(OutsideChange, CtrlSOntoAFileAnotherProgramChangedAsksFirst) {
    const auto level = folder.Path() / "lvl.x";
    const std::string theirs = TextOf(Clicked(LevelGrid{}, 11, 8, 8));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        std::filesystem::remove_all(state);
        std::filesystem::remove(signal);
        WriteBytes(level, TextOf(LevelGrid{}));
        Ended run;
        std::thread editor([&] {
            run = Start({SlotStep(4) + " cell:3,5 await ctrl+s title exit",
                         yes ? "yes" : "no,yes",
                         {level.string()},
                         Awaiting()});
        });
        // The level's recovery file says the editor has read the file and changed the board.
        const bool clicked = WaitFor([this] { return HasRecoveryFile(); });
        WriteBytes(level, theirs);
        WriteBytes(signal, "");
        editor.join();
        ASSERT_TRUE(clicked) << run.output << run.errors;

        EXPECT_TRUE(run.Well()) << run.status << run.errors;
        EXPECT_NE(run.output.find("box: File Changed | lvl.x was changed by another program since KIVO opened or saved "
                                  "it. Replace it with this level?\n"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(yes ? "window: lvl.x - KIVO alpha\ndone\n" : "window: lvl.x* - KIVO alpha\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.Asked("KIVO"), !yes) << "the question before the level is dropped";
        EXPECT_EQ(ReadBytes(level), yes ? TextOf(Clicked(LevelGrid{}, 4, 3, 5)) : theirs);
    }
}

}  // namespace
