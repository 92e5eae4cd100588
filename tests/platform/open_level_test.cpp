// Opening levels from real files: what the bounded reader refuses, and a level read back.
#include <gtest/gtest.h>

#include "RefusedOpen.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

TEST_F(RefusedOpen, AFolder) {
    const auto path = folder.Path() / "levels";
    std::filesystem::create_directory(path);
    ExpectRefused(path.string(), ": not a regular file");
}

TEST_F(RefusedOpen, AMissingFile) { ExpectRefused((folder.Path() / "gone").string(), ": No such file or directory"); }

// A file of 64 KiB is read and refused as a text; one byte more is not read at all.
TEST_F(RefusedOpen, LargerThanSixtyFourKibibytes) {
    const auto path = folder.Path() / "big";
    std::string text = TextOf(LevelGrid{});
    text.resize(std::size_t{64} * 1024, '\n');
    text.back() = 'x';  // read whole: a name, with no "=" after it, after 65001 blank lines
    WriteBytes(path, text);
    ExpectRefused(path.string(), "\", line 65019, column 2: ");
    toolkit.boxes.clear();
    WriteBytes(path, text + "\n");
    ExpectRefused(path.string(), ": a file of 65537 bytes, more than the 65536 it may have");
}

TEST_F(RefusedOpen, NotALevelText) {
    const auto path = folder.Path() / "notes.txt";
    WriteBytes(path, "level={\r\n  {0,0}\r\n");
    ExpectRefused(path.string(), "\", line 3, column 1: ");
}

TEST(OpenLevel, AFileOfAnyNameIsReadBackAsItWasSaved) {
    TempFolder folder;
    FakeToolkit toolkit(folder.Str());
    SmallFileReader reader;
    LevelGrid grid;
    grid.Set(2, 3, kPlayer);
    grid.Set(12, 1, kExit);
    grid.Set(7, 8, 63);
    const auto path = folder.Path() / std::filesystem::u8path("Levels \xc3\xa9t\xc3\xa9 #1");
    WriteBytes(path, TextOf(grid));
    const std::u8string name = path.u8string();  // the commands' paths are UTF-8 on every system
    EditedLevel level;
    ASSERT_TRUE(OpenLevelFile(level, std::string(name.begin(), name.end()), toolkit, reader, kNativePathStyle));
    EXPECT_EQ(level.editor.Grid(), grid);
    EXPECT_TRUE(toolkit.boxes.empty());
}

}  // namespace
