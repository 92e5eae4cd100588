// Opening levels from real files: what the bounded reader refuses, and a level read back.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/RefusedOpen.h"
#include "tests/support/SystemWords.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

#ifndef _WIN32
constexpr unsigned long ERROR_FILE_NOT_FOUND = 2;  // Windows' codes, not used elsewhere
constexpr unsigned long ERROR_PATH_NOT_FOUND = 3;
#endif

TEST_P(RefusedOpens, LeaveTheLevelAsItWas) {
    GetParam().make(folder.Path());
    ExpectRefused((folder.Path() / GetParam().path).string(), GetParam().reason);
}

// A file of 64 KiB is read and refused as a text; one byte more is not read at all.
std::string SixtyFourKibibytes() {
    std::string text = TextOf(LevelGrid{});
    text.resize(std::size_t{64} * 1024, '\n');
    text.back() = 'x';  // read whole: a name, with no "=" after it, after 65001 blank lines
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedOpens,
    testing::Values(
        RefusedOpenCase{"AFolder", [](const auto& at) { std::filesystem::create_directory(at / "levels"); }, "levels",
                        ": not a regular file"},
        // The system's own words, on Windows too (not those of its C runtime).
        RefusedOpenCase{"AMissingFile", [](const auto&) {}, "gone", "\": " + SystemWords(ENOENT, ERROR_FILE_NOT_FOUND)},
        RefusedOpenCase{"AFileInAMissingFolder", [](const auto&) {}, "gone/lvl.x",
                        "\": " + SystemWords(ENOENT, ERROR_PATH_NOT_FOUND)},
        RefusedOpenCase{"SixtyFourKibibytesOfText",
                        [](const auto& at) { WriteBytes(at / "big", SixtyFourKibibytes()); }, "big",
                        "\", line 65019, column 2: "},
        RefusedOpenCase{"OneByteMore", [](const auto& at) { WriteBytes(at / "big", SixtyFourKibibytes() + "\n"); },
                        "big", ": a file of 65537 bytes, more than the 65536 it may have"},
        RefusedOpenCase{"NotALevelText", [](const auto& at) { WriteBytes(at / "notes.txt", "level={\r\n  {0,0}\r\n"); },
                        "notes.txt", "\", line 3, column 1: "}),
    [](const auto& info) { return std::string(info.param.name); });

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
    MemoryFiles files;                           // nothing is saved
    EditedLevel level({toolkit, files, reader, kNativePathStyle});
    ASSERT_TRUE(level.OpenFile(std::string(name.begin(), name.end())));
    EXPECT_EQ(level.Editor().Grid(), grid);
    EXPECT_TRUE(toolkit.boxes.empty());
}

// Whether nothing is left at a path, as a save asks before it writes again a file another program
// removed: no file, or no folder on the way; anything there, a file or a folder, is not gone.
TEST(OpenLevel, TheReaderTellsAPathWithNothingAtIt) {
    TempFolder folder;
    WriteBytes(folder.Path() / "lvl.x", "x");
    std::filesystem::create_directory(folder.Path() / "lvl5");
    WriteBytes(folder.Path() / std::filesystem::u8path("\xc3\xa9t\xc3\xa9"), "x");
    const struct {
        const char* path;
        bool gone;
    } cases[] = {
        {"lvl.x", false},      {"lvl5", false},      {"\xc3\xa9t\xc3\xa9", false},
        {"removed.x", true},   {"lvl4/lvl.x", true}, {"levels/lvl5/lvl.x", true},
        {"lvl.x/lvl.x", true},
    };
    SmallFileReader reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::u8string path = (folder.Path() / std::filesystem::u8path(c.path)).u8string();
        EXPECT_EQ(reader.Gone(std::string(path.begin(), path.end())), c.gone);
    }
}

}  // namespace
