// Saving through the real file system: where the level lands and what a failed save leaves behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "app/SaveCommands.h"
#include "model/PlaceTile.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "tests/support/FailedSave.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/SaveBoxes.h"
#include "tests/support/TempFolder.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

#ifndef _WIN32
constexpr unsigned long ERROR_PATH_NOT_FOUND = 3;
#endif

// On Windows the answer is a drive letter; save_file_system_windows_test covers these on a mapped drive.
constexpr const char* kMountOnly = "the answer names a mount folder, which only systems without drive letters take";

// A PSP mounted at a folder, with the game's folders made down to "lvl5".
struct MountedPsp {
    TempFolder mount;
    std::filesystem::path levels = mount.Path() / "PSP/Game/luaplayer/Applications/pellmar/levels";
    std::filesystem::path file = levels / "lvl5/lvl.x";
};

// Both commands write the same bytes, the level text of the board, replacing a longer earlier file
// and leaving nothing else beside it; they differ in where, and in what they ask.
TEST(SaveCommands, WriteTheBoardsTextToDiskOrBelowTheMountFolder) {
    struct Row {
        const char* name;
        std::function<std::optional<std::string>(const LevelGrid&, Toolkit&, FileSystem&, PathStyle)> save;
        std::vector<Box> boxes;
        bool toDisk;
    };
    const Row rows[] = {
        {"disk", SaveToDisk, {}, true},
        {"PSP",
         [](const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style) {
             return SaveToPsp(grid, toolkit, files, style);
         },
         {kDriveQuestion, kNote},
         false},
    };
    LevelGrid grid;
    Palette palette;
    palette.Select(kPlayerSlot);
    PlaceTile(grid, palette, 4, 4);
    grid.Set(2, 2, kBall);
    grid.Set(12, 9, kExit);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.toDisk && kNativePathStyle == PathStyle::Windows)
            continue;  // save_file_system_windows_test: a drive letter
        TempFolder program;
        MountedPsp psp;
        std::filesystem::create_directories(psp.file.parent_path());
        const auto target = row.toDisk ? program.Path() / "Created Levels" : psp.file;
        FakeToolkit toolkit(program.Str());
        SaveFileSystem files;
        WriteBytes(target, std::string(2000, 'x'));  // a longer earlier file is replaced, not appended to
        for (const LevelGrid& board : {grid, LevelGrid{}}) {
            toolkit.boxes.clear();
            toolkit.answers = {psp.mount.Str()};
            EXPECT_EQ(row.save(board, toolkit, files, kNativePathStyle), target.string());
            EXPECT_EQ(toolkit.boxes, row.boxes);
            EXPECT_EQ(ReadBytes(target), TextOf(board));
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1);
        }
    }
}

TEST(SaveToPsp, MissingLvl5FolderIsReportedWithThePath) {
    if (kNativePathStyle == PathStyle::Windows) GTEST_SKIP() << kMountOnly;
    MountedPsp psp;
    std::filesystem::create_directories(psp.levels);
    FakeToolkit toolkit;
    toolkit.answers = {psp.mount.Str()};
    SaveFileSystem files;
    EXPECT_EQ(SaveToPsp(LevelGrid{}, toolkit, files, kNativePathStyle), std::nullopt);
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[1], kNote);
    const Box& error = toolkit.boxes[2];
    EXPECT_EQ(error.title, "Save Error");
    EXPECT_NE(error.prompt.find("\"" + psp.file.string() + "\""), std::string::npos) << error.prompt;
    EXPECT_FALSE(std::filesystem::exists(psp.file.parent_path()));  // no folder made
}

TEST_F(FailedSave, ProgramFolderMissing) {
    FakeToolkit gone((folder.Path() / "gone").string());
    SaveToDisk(LevelGrid{}, gone, files, kNativePathStyle);
    toolkit.boxes = gone.boxes;
    ExpectReported((folder.Path() / "gone" / "Created Levels").string(), SystemWords(ENOENT, ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(FailedSave, PathThroughARegularFile) {
    if (kNativePathStyle == PathStyle::Windows) GTEST_SKIP() << kMountOnly;
    WriteBytes(folder.Path() / "PSP", earlier);
    toolkit.answers = {folder.Str()};
    SaveToPsp(LevelGrid{}, toolkit, files, kNativePathStyle);
    toolkit.boxes.erase(toolkit.boxes.begin(), toolkit.boxes.begin() + 2);  // the question and the note
    ExpectReported(PspLevelPath(folder.Str(), kNativePathStyle), SystemWords(ENOTDIR, 0));
    EXPECT_EQ(ReadBytes(folder.Path() / "PSP"), earlier);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"PSP"});
}

TEST_F(FailedSave, NulInThePathIsKeptInTheMessageAndNothingIsWritten) {
    FakeToolkit odd(folder.Str() + std::string("\0x", 2));
    SaveToDisk(LevelGrid{}, odd, files, kNativePathStyle);
    ASSERT_EQ(odd.boxes.size(), 1u);
    EXPECT_EQ(odd.boxes[0].prompt, "The level could not be saved to \"" +
                                       DiskLevelPath(*odd.ProgramFolder(), kNativePathStyle) +
                                       "\": A path cannot hold a NUL character");
    EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
