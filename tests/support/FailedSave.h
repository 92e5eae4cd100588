#pragma once
// The fixture of the failed-save tests: a program folder of its own, the real file system, and
// the check that a failure was reported with the path and its reason.

#include <gtest/gtest.h>

#include <string>

#include "app/SaveCommands.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/HeldFiles.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/SystemWords.h"
#include "tests/support/TempFolder.h"

namespace kivo::testing_support {

// A failed save names the path and the reason, leaves the earlier file whole and no stray file,
// and nothing of the program's holding a file.
class FailedSave : public testing::Test {
protected:
    TempFolder folder;
    FakeToolkit toolkit{folder.Str()};
    SaveFileSystem files;
    const std::string earlier = "an earlier level\r\n";

    // Saves the empty board to disk; however the save ends, it leaves no descriptor open.
    void Save() {
        const long before = OpenDescriptors();
        SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
        EXPECT_EQ(OpenDescriptors(), before) << "a descriptor of the save stayed open";
    }

    void ExpectReported(const std::string& path, const std::string& reason) {
        EXPECT_TRUE(OnlyOneHolder(path)) << "the level file is still held";
        EXPECT_TRUE(OnlyOneHolder(path + kSaveSuffix)) << "the temporary file is still held";
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].title, "Save Error");
        EXPECT_EQ(toolkit.boxes[0].prompt, "The level could not be saved to \"" + path + "\": " + reason);
    }
};

}  // namespace kivo::testing_support
