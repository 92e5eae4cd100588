#pragma once
// The fixture of the failed-save tests: a program folder of its own, the real file system, and
// the check that a failure was reported with the path and a reason.

#include <gtest/gtest.h>

#include <string>

#include "FakeToolkit.h"
#include "LevelFile.h"
#include "TempFolder.h"

namespace kivo::testing_support {

// A failed save names the path and the reason, leaves the earlier file whole and no stray file.
class FailedSave : public testing::Test {
protected:
    TempFolder folder;
    FakeToolkit toolkit{folder.Str()};
    SaveFileSystem files;
    const std::string earlier = "an earlier level\r\n";

    void ExpectReported(const std::string& path) {
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].title, "Save Error");
        EXPECT_NE(toolkit.boxes[0].prompt.find("\"" + path + "\": "), std::string::npos) << toolkit.boxes[0].prompt;
        EXPECT_GT(toolkit.boxes[0].prompt.size(), path.size() + 40) << "no reason given";
    }
};

}  // namespace kivo::testing_support
