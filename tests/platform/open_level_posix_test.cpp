// Refused opens that only POSIX systems have: a FIFO, which must not block the editor, a path
// through a regular file and a link loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/RefusedOpen.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// A FIFO must not block the editor.
INSTANTIATE_TEST_SUITE_P(
    Posix, RefusedOpens,
    testing::Values(RefusedOpenCase{"AFifo", [](const auto& at) { ASSERT_EQ(mkfifo((at / "fifo").c_str(), 0600), 0); },
                                    "fifo", ": not a regular file"},
                    RefusedOpenCase{"APathThroughAFile", [](const auto& at) { WriteBytes(at / "plain", "x"); },
                                    "plain/lvl.x", ": Not a directory"},
                    RefusedOpenCase{"ALinkLoop",
                                    [](const auto& at) { std::filesystem::create_symlink("loop", at / "loop"); },
                                    "loop", ": Too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link whose target is gone is still something at its path: a save asks before it replaces it.
TEST(OpenLevel, ALinkToNothingIsNotGone) {
    TempFolder folder;
    std::filesystem::create_symlink(folder.Path() / "removed.x", folder.Path() / "lvl.x");
    SmallFileReader reader;
    EXPECT_FALSE(reader.Gone((folder.Path() / "lvl.x").string()));
    EXPECT_TRUE(reader.Gone((folder.Path() / "removed.x").string()));
}

}  // namespace
