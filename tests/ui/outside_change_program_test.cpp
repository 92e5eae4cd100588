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

// A file this editor wrote that another program then removed is written again with no "File
// Changed" question: the level's file by Ctrl+S, and the stick's lvl.x by Save to PSP (the stick
// taken out and put back without it). With the stick's lvl5 folder gone too, Save to PSP says
// "Save Error" at once. The title keeps its "*" until the file is written.
TEST_F(OutsideChange, AFileAnotherProgramRemovedIsWrittenWithoutTheQuestion) {
    const auto level = folder.Path() / "lvl.x";
    const auto stick = folder.Path() / "stick";
    const auto lvl5 = stick / "PSP" / "Game" / "luaplayer" / "Applications" / "pellmar" / "levels" / "lvl5";
    const std::string change = SlotStep(4) + " cell:3,5", later = SlotStep(11) + " cell:8,8";
    const LevelGrid first = Clicked(LevelGrid{}, 4, 3, 5), second = Clicked(first, 11, 8, 8);
    const struct {
        const char* what;
        std::string steps;
        std::filesystem::path written, removed;
        bool saved;  // the second save wrote the file; else one "Save Error"
    } cases[] = {
        {"the level's file removed, Ctrl+S", change + " ctrl+s " + later + " await title ctrl+s title exit", level,
         level, true},
        {"the stick's lvl.x removed, Save to PSP", change + " psp " + later + " await title psp title exit",
         lvl5 / "lvl.x", lvl5 / "lvl.x", true},
        {"the stick's lvl5 folder removed, Save to PSP", change + " psp " + later + " await title psp title exit",
         lvl5 / "lvl.x", lvl5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(state);
        std::filesystem::remove(signal);
        std::filesystem::remove_all(stick);
        std::filesystem::create_directories(lvl5);
        WriteBytes(level, TextOf(LevelGrid{}));
        Ended run;
        std::thread editor([&] {
            run = Start({c.steps,
                         "yes,yes",
                         {level.string()},
                         {{"KIVO_DRIVE_AWAIT", signal.string()}, {"KIVO_DRIVE_INPUT", stick.string()}}});
        });
        const bool saved =
            WaitFor([&] { return std::filesystem::exists(c.written) && ReadBytes(c.written) == TextOf(first); });
        std::filesystem::remove_all(c.removed);
        WriteBytes(signal, "");
        editor.join();
        ASSERT_TRUE(saved) << run.output << run.errors;

        EXPECT_TRUE(run.Well()) << run.status << run.errors;
        EXPECT_FALSE(run.Asked("File Changed")) << run.output;
        const std::string name = c.written.filename().string();
        const std::size_t marked = run.output.find("window: " + name + "* - KIVO alpha\n");
        EXPECT_NE(marked, std::string::npos) << "the change after the first save: " << run.output;
        if (c.saved) {
            EXPECT_EQ(ReadBytes(c.written), TextOf(second));
            EXPECT_EQ(run.Boxes("Save Error"), 0u) << run.output;
            EXPECT_NE(run.output.find("window: " + name + " - KIVO alpha\ndone\n", marked), std::string::npos)
                << run.output;
        } else {
            EXPECT_FALSE(std::filesystem::exists(lvl5));
            EXPECT_EQ(run.Boxes("Save Error"), 1u) << run.output;
            // The box right after the note, which comes before every Save to PSP.
            EXPECT_NE(run.output.find("otherwise you get an error.\nbox: Save Error | The level could not be saved "
                                      "to \"" +
                                          c.written.string() + "\": No such file or directory\nwindow: " + name +
                                          "* - KIVO alpha\n",
                                      marked),
                      std::string::npos)
                << run.output;
            EXPECT_TRUE(run.Asked("KIVO")) << "the question before the level is dropped at Exit";
        }
    }
}

}  // namespace
