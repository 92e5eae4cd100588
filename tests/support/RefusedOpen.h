#pragma once
// The fixture of the refused-open tests: a level opened from a real file and then changed, with
// undo steps, so a refused Open is seen to leave every part of it as it was, and no descriptor open.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/EditedLevel.h"
#include "platform/NativePathStyle.h"
#include "platform/SmallFileReader.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/HeldFiles.h"
#include "tests/support/LevelState.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

namespace kivo::testing_support {

class RefusedOpen : public testing::Test {
protected:
    TempFolder folder;
    FakeToolkit toolkit{folder.Str()};
    SmallFileReader reader;
    MemoryFiles files;  // nothing is saved
    EditedLevel level{{toolkit, files, reader, kNativePathStyle}};

    void SetUp() override {
        const auto good = folder.Path() / "lvl.x";
        WriteBytes(good, TextOf(LevelGrid{}));
        ASSERT_TRUE(level.OpenFile(good.string()));
        level.Editor().Select(kPlayerSlot);
        level.Editor().PlaceAt({4, 4});
        level.Editor().Select(2);
        level.Editor().PlaceAt({6, 6});
        level.Editor().Undo();
        ASSERT_TRUE(level.Editor().Modified() && level.Editor().CanUndo() && level.Editor().CanRedo());
        toolkit.boxes.clear();
    }

    // Opening the path through the dialog is refused with an "Open Error" naming it and the
    // reason, and the level, its palette, history, file and title stay as they were.
    void ExpectRefused(const std::string& path, const std::string& reason) {
        const LevelState before = StateOf(level);
        toolkit.yesNoAnswers = {true};
        toolkit.openAnswers = {path};
        const long descriptors = OpenDescriptors();
        EXPECT_FALSE(level.Open());
        EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor of the open stayed open";
        EXPECT_TRUE(OnlyOneHolder(path)) << "the file is still held";
        ASSERT_EQ(toolkit.boxes.size(), 3u);  // the question, the dialog, the error
        const Box& error = toolkit.boxes.back();
        EXPECT_EQ(error.kind, "msg");
        EXPECT_EQ(error.title, "Open Error");
        EXPECT_TRUE(error.prompt.starts_with("The level could not be opened from \"" + path + "\"")) << error.prompt;
        EXPECT_NE(error.prompt.find(reason), std::string::npos) << error.prompt;
        EXPECT_TRUE(StateOf(level) == before) << "the level changed";
    }
};

// A refused open as a row of a table: what is made in the folder, the path opened (relative to it)
// and a part of the reason.
struct RefusedOpenCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> make;
    const char* path;
    std::string reason;
};

inline void PrintTo(const RefusedOpenCase& c, std::ostream* out) { *out << c.name; }

class RefusedOpens : public RefusedOpen, public testing::WithParamInterface<RefusedOpenCase> {};

}  // namespace kivo::testing_support
