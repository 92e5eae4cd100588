// Save to PSP finding the memory stick among the mounted drives, over drives kept in memory: what
// the input box offers, and where the level then goes.
#include <gtest/gtest.h>

#include "app/SaveCommands.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/SaveBoxes.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const char* kPosixTail = "/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x";

// What the input box offers over the drives, or the hint when nothing is found.
struct MountTable {
    const char* name;
    std::function<void(FakeDrives&)> mount;
    std::string offered;
};

void PrintTo(const MountTable& c, std::ostream* out) { *out << c.name; }

class MountTables : public testing::TestWithParam<MountTable> {};

TEST_P(MountTables, TheInputBoxOffersTheFirstStickOrTheHint) {
    FakeDrives drives;
    GetParam().mount(drives);
    FakeToolkit toolkit;  // cancels the box
    MemoryFiles files;
    EXPECT_EQ(SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Posix, drives.Get()), std::nullopt);
    ASSERT_EQ(toolkit.boxes.size(), 2u);
    Box question = kDriveQuestion;
    question.defaultText = GetParam().offered;
    EXPECT_EQ(toolkit.boxes[0], question);
    EXPECT_EQ(toolkit.boxes[1], kNoDrive);
    EXPECT_TRUE(files.paths.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drives, MountTables,
    testing::Values(
        MountTable{"NoMounts", [](FakeDrives&) {}, kHint},
        MountTable{"NoStick",
                   [](FakeDrives& d) {
                       d.Add("/", {"home/alice", "PSPX/GAME", "media"});
                       d.Add("/boot", {"grub"});
                   },
                   kHint},
        MountTable{"PspWithoutGame",
                   [](FakeDrives& d) {
                       d.Add("/media/alice/STICK", {"PSP/MUSIC", "GAME"});
                   },
                   kHint},
        MountTable{"GameByAnotherName", [](FakeDrives& d) { d.Add("/media/alice/STICK", {"PSP/GAMES"}); }, kHint},
        MountTable{"OneStick",
                   [](FakeDrives& d) {
                       d.Add("/", {"home"});
                       d.Add("/media/alice/STICK", {"PSP/GAME/luaplayer", "MUSIC"});
                   },
                   "/media/alice/STICK"},
        MountTable{"TwoSticksTheFirstByPath",
                   [](FakeDrives& d) {
                       d.Add("/run/media/alice/A", {"PSP/GAME"});
                       d.Add("/media/alice/Z", {"PSP/GAME"});
                       d.Add("/media/alice/b", {"PSP/GAME"});
                   },
                   "/media/alice/Z"},
        MountTable{"LowerCase", [](FakeDrives& d) { d.Add("/mnt/psp", {"psp/game"}); }, "/mnt/psp"},
        MountTable{"MixedCase", [](FakeDrives& d) { d.Add("/mnt/psp", {"Psp/gAmE"}); }, "/mnt/psp"},
        MountTable{"ASecondPspFolderHoldsTheGame",
                   [](FakeDrives& d) {
                       d.Add("/mnt/psp", {"PSP/MUSIC", "psp/GAME"});
                   },
                   "/mnt/psp"},
        MountTable{"ADriveThatCannotBeListedIsSkipped",
                   [](FakeDrives& d) {
                       d.AddBroken("/media/alice/A");
                       d.Add("/media/alice/B", {"PSP/GAME"});
                   },
                   "/media/alice/B"},
        // The silent drive would come first; the search does not wait for it.
        MountTable{"ADriveThatDoesNotAnswerIsSkipped",
                   [](FakeDrives& d) {
                       d.AddSilent("/media/alice/A");
                       d.Add("/media/alice/B", {"PSP/GAME"});
                   },
                   "/media/alice/B"},
        MountTable{"OnlyADriveThatDoesNotAnswer", [](FakeDrives& d) { d.AddSilent("/media/alice/A"); }, kHint},
        MountTable{"DriveLettersTheFirstByLetter",
                   [](FakeDrives& d) {
                       d.Add("C", "C:\\", {"Windows", "Users"});
                       d.Add("F", "F:\\", {"PSP\\GAME"});
                       d.Add("E", "E:\\", {"psp\\Game"});
                   },
                   "E"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stick offered is an answer like any typed one: confirmed, the note follows and the level goes
// below it; the hint typed over it still counts as no answer.
TEST(SaveToPsp, TheStickOfferedIsTheAnswerWhenConfirmed) {
    FakeDrives drives;
    drives.Add("/media/alice/STICK", {"PSP/GAME"});
    FakeToolkit toolkit;
    toolkit.answers = {FakeToolkit::kConfirmHint, kHint};
    MemoryFiles files;
    const std::string path = "/media/alice/STICK/PSP/GAME/luaplayer/Applications/pellmar/levels/lvl5/lvl.x";
    EXPECT_EQ(SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Posix, drives.Get()), path);
    EXPECT_EQ(files.paths, std::vector<std::string>{path});
    EXPECT_EQ(files.files[path], TextOf(LevelGrid{}));
    EXPECT_EQ(SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Posix, drives.Get()), std::nullopt);
    Box question = kDriveQuestion;
    question.defaultText = "/media/alice/STICK";
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{question, kNote, question, kNoDrive}));
    EXPECT_EQ(files.paths.size(), 1u);
}

TEST(SaveToPsp, OnWindowsTheLetterOfferedMakesTheDrivesPath) {
    FakeDrives drives;
    drives.Add("G", "G:\\", {"psp\\game\\LUAPLAYER"});
    FakeToolkit toolkit;
    toolkit.answers = {FakeToolkit::kConfirmHint};
    MemoryFiles files;
    // Windows does not tell the cases apart: the path is the game's own.
    EXPECT_EQ(SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Windows, drives.Get()),
              "G:\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x");
    EXPECT_EQ(toolkit.boxes.at(0).defaultText, "G");
}

// Where letter cases differ, the game's folders that are on the stick are written into as they
// are named there; the rest keep the game's own names.
TEST(PspPath, TheFoldersOnTheStickKeepTheirLetterCase) {
    struct Row {
        const char* name;
        std::vector<std::string> folders;  // below the stick
        std::string path;                  // below the stick
    };
    const Row rows[] = {
        {"nothing there", {}, kPosixTail},
        {"as the game names them", {"PSP/Game/luaplayer"}, kPosixTail},
        {"upper case, as a FAT stick shows them",
         {"PSP/GAME/LUAPLAYER/APPLICATIONS/PELLMAR/LEVELS/LVL5"},
         "/PSP/GAME/LUAPLAYER/APPLICATIONS/PELLMAR/LEVELS/LVL5/lvl.x"},
        {"some there", {"psp/game"}, "/psp/game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x"},
        {"a missing folder ends the matching",
         {"psp/game/lua/Applications"},
         "/psp/game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x"},
        {"the game's own name where others are there too", {"PSP/GAME", "PSP/Game", "PSP/game"}, kPosixTail},
        {"the first by byte order among others",
         {"pSp/x", "Psp/y"},
         "/Psp/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDrives drives;
        drives.Add("/mnt/stick", row.folders);
        EXPECT_EQ(PspLevelPath("/mnt/stick", PathStyle::Posix, drives.Get().folders), "/mnt/stick" + row.path);
    }
    FakeDrives drives;
    drives.Add("/mnt/stick/", {"psp"});  // an answer typed with its separator
    EXPECT_EQ(PspLevelPath("/mnt/stick/", PathStyle::Posix, drives.Get().folders),
              "/mnt/stick//psp/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x");
}

}  // namespace
