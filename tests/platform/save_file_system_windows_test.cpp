// Saving on Windows through the real file system, with the PSP as a drive letter. make
// test-windows maps a scratch folder as drive E: (KIVO_TEST_DRIVE names the letter,
// KIVO_TEST_DRIVE_FOLDER the folder behind it), the way a PSP in USB mode appears.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/SaveCommands.h"
#include "model/PlaceTile.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "tests/support/FailedSave.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/ImportHook.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/SaveBoxes.h"
#include "tests/support/TempFolder.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

const std::string kTail = ":\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x";

// The text names the path and gives the system's words for one of the errors: the first is real
// Windows', a second what Wine gives where it differs.
void ExpectReason(const std::string& text, const std::string& path, const std::vector<DWORD>& errors) {
    std::vector<std::string> expected;
    for (const DWORD error : errors)
        expected.push_back("The level could not be saved to \"" + path + "\": " + SystemWords(0, error));
    EXPECT_NE(std::find(expected.begin(), expected.end(), text), expected.end())
        << text << "\nexpected: " << expected.front();
}

class PspDrive : public testing::Test {
protected:
    void SetUp() override {
        const char* letter = std::getenv("KIVO_TEST_DRIVE");
        const char* backing = std::getenv("KIVO_TEST_DRIVE_FOLDER");
        if (!letter || !backing) GTEST_SKIP() << "needs a scratch drive letter: make test-windows maps one";
        drive = letter;
        root = drive + ":\\";
        folder = backing;
        // Only what the tests make: Wine lists no folder at the root of a drive mapped this way.
        std::filesystem::remove_all(root / "PSP");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root / "PSP", ignored);
    }

    std::filesystem::path Lvl5() const { return root / "PSP/Game/luaplayer/Applications/pellmar/levels/lvl5"; }

    // Saves with the answer and expects the question, the note and then the save error naming path.
    void ExpectSaveError(const std::string& answer, const std::string& path, std::vector<DWORD> errors) {
        toolkit.boxes.clear();
        toolkit.answers = {answer};
        SaveToPsp(LevelGrid{}, toolkit, files, kNativePathStyle);
        ASSERT_EQ(toolkit.boxes.size(), 3u);
        EXPECT_EQ(toolkit.boxes[1], kNote);
        EXPECT_EQ(toolkit.boxes[2].title, "Save Error");
        ExpectReason(toolkit.boxes[2].prompt, path, errors);
    }

    std::string drive;
    std::filesystem::path root, folder;
    FakeToolkit toolkit;
    SaveFileSystem files;
};

TEST_F(PspDrive, DriveLetterAnswerWritesTheLevelAtTheGamesPath) {
    std::filesystem::create_directories(Lvl5());
    LevelGrid grid;
    Palette palette;
    palette.Select(kPlayerSlot);
    PlaceTile(grid, palette, 4, 4);
    for (const std::string& answer : {drive, std::string(1, static_cast<char>(std::tolower(drive[0])))}) {
        SCOPED_TRACE(answer);
        toolkit.boxes.clear();
        toolkit.answers = {answer};
        WriteBytes(Lvl5() / "lvl.x", std::string(2000, 'x'));  // an earlier, longer file is replaced whole
        SaveToPsp(grid, toolkit, files, kNativePathStyle);
        EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote}));
        EXPECT_EQ(ReadBytes(answer + kTail), TextOf(grid));
        // The bytes are on the drive's own folder, with nothing else left beside them.
        EXPECT_EQ(ReadBytes(folder / "PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x"), TextOf(grid));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Lvl5()), {}), 1);
    }
    toolkit.answers = {drive};
    SaveToPsp(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_EQ(ReadBytes(drive + kTail).size(), 534u);
}

TEST_F(PspDrive, MissingLvl5FolderIsReportedWithThePathAndNoFolderIsMade) {
    std::filesystem::create_directories(Lvl5().parent_path());
    ExpectSaveError(drive, drive + kTail, {ERROR_PATH_NOT_FOUND});
    EXPECT_FALSE(std::filesystem::exists(Lvl5()));
    // The editor goes on: once the folder is made, the same answer saves.
    std::filesystem::create_directories(Lvl5());
    toolkit.boxes.clear();
    toolkit.answers = {drive};
    SaveToPsp(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote}));
    EXPECT_EQ(ReadBytes(drive + kTail), TextOf(LevelGrid{}));
}

TEST_F(PspDrive, BothCommandsWriteTheSameBytes) {
    std::filesystem::create_directories(Lvl5());
    TempFolder program;
    FakeToolkit beside(program.Str());
    beside.answers = {drive};
    LevelGrid grid;
    grid.Set(2, 2, kBall);
    grid.Set(12, 9, kExit);
    SaveToDisk(grid, beside, files, kNativePathStyle);
    SaveToPsp(grid, beside, files, kNativePathStyle);
    EXPECT_EQ(ReadBytes(program.Path() / "Created Levels"), ReadBytes(drive + kTail));
    EXPECT_EQ(ReadBytes(drive + kTail), TextOf(grid));
}

TEST_F(PspDrive, AnswersThatMakeNoWritablePathAreReported) {
    std::filesystem::create_directories(Lvl5());
    std::string noDrive;
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'F' && noDrive.empty(); --letter)
        if ((drives & (1u << (letter - 'A'))) == 0) noDrive = std::string(1, letter);
    ASSERT_FALSE(noDrive.empty());

    ExpectSaveError(noDrive, noDrive + kTail, {ERROR_PATH_NOT_FOUND});  // a letter with no drive behind it
    // "E:" as typed gives "E::\PSP\...".
    ExpectSaveError(drive + ":", drive + ":" + kTail, {ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND});
    std::filesystem::remove_all(root / "PSP");
    WriteBytes(root / "PSP", "a file, not the folder");  // a folder of the path is a file
    ExpectSaveError(drive, drive + kTail, {ERROR_PATH_NOT_FOUND});
    EXPECT_EQ(ReadBytes(root / "PSP"), "a file, not the folder");
}

// A failed replace leaves the earlier file whole and no temporary file beside it.
TEST(WindowsSave, TargetHeldOpenWithoutSharingKeepsTheEarlierFile) {
    TempFolder folder;
    FakeToolkit toolkit(folder.Str());
    SaveFileSystem files;
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, "an earlier level\r\n");
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    CloseHandle(held);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Save Error");
    ExpectReason(toolkit.boxes[0].prompt, target.string(), {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED});
    EXPECT_EQ(ReadBytes(target), "an earlier level\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
    // Released, the next save replaces it.
    toolkit.boxes.clear();
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
}

// The leftover of a killed save under the temporary name is replaced whole, however long it was;
// a folder where the file should be is refused and left.
TEST(WindowsSave, ALeftoverIsReplacedWholeAndAFolderInTheWayIsLeft) {
    TempFolder folder;
    FakeToolkit toolkit(folder.Str());
    SaveFileSystem files;
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(folder.Path() / (std::string("Created Levels") + kSaveSuffix), std::string(2000, 'x'));
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});

    std::filesystem::remove(target);
    std::filesystem::create_directory(target);
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].prompt,
              "The level could not be saved to \"" + target.string() + "\": Not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
}

// The save's calls to the system, seen and failed one at a time as a failing disk would fail them.
namespace calls {

std::string failing;  // the name of the call to fail, if any
DWORD error = 0;
std::vector<std::string> made;  // of the save's file, in order
std::set<HANDLE> open;          // handles of the temporary file not yet closed

bool OfTheSave(const wchar_t* path) { return std::wstring_view(path).ends_with(L".kivo-save"); }

bool Fails(const std::string& call) {
    made.push_back(call);
    if (call != failing) return false;
    SetLastError(error);
    return true;
}

ImportHook* createFile;
ImportHook* writeFile;
ImportHook* flushFile;
ImportHook* closeHandle;
ImportHook* moveFile;

HANDLE WINAPI CreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD how,
                         DWORD attributes, HANDLE model) {
    const HANDLE file =
        createFile->Original<decltype(CreateFileW)>()(path, access, share, security, how, attributes, model);
    if (OfTheSave(path) && file != INVALID_HANDLE_VALUE) open.insert(file);
    return file;
}
BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (open.count(file) != 0 && Fails("WriteFile")) return FALSE;
    return writeFile->Original<decltype(WriteFile)>()(file, data, size, written, overlapped);
}
BOOL WINAPI Flush(HANDLE file) {
    if (open.count(file) != 0 && Fails("FlushFileBuffers")) return FALSE;
    return flushFile->Original<decltype(FlushFileBuffers)>()(file);
}
BOOL WINAPI Close(HANDLE handle) {
    if (open.erase(handle) != 0) made.push_back("CloseHandle");
    return closeHandle->Original<decltype(CloseHandle)>()(handle);
}
BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (OfTheSave(from) &&
        Fails((flags & MOVEFILE_WRITE_THROUGH) != 0 ? "MoveFileExW, written through" : "MoveFileExW"))
        return FALSE;
    return moveFile->Original<decltype(MoveFileExW)>()(from, to, flags);
}

}  // namespace calls

struct CallFault {
    const char* call;
    DWORD error;
};

TEST(WindowsSave, EachFailedCallGivesItsReasonAndLeavesTheEarlierFile) {
    ImportHook createFile(L"kernel32.dll", "CreateFileW", reinterpret_cast<void*>(&calls::CreateFile));
    ImportHook writeFile(L"kernel32.dll", "WriteFile", reinterpret_cast<void*>(&calls::Write));
    ImportHook flushFile(L"kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&calls::Flush));
    ImportHook closeHandle(L"kernel32.dll", "CloseHandle", reinterpret_cast<void*>(&calls::Close));
    ImportHook moveFile(L"kernel32.dll", "MoveFileExW", reinterpret_cast<void*>(&calls::Move));
    for (const ImportHook* hook : {&createFile, &writeFile, &flushFile, &closeHandle, &moveFile})
        ASSERT_TRUE(hook->Installed());
    calls::createFile = &createFile;
    calls::writeFile = &writeFile;
    calls::flushFile = &flushFile;
    calls::closeHandle = &closeHandle;
    calls::moveFile = &moveFile;

    TempFolder folder;
    FakeToolkit toolkit(folder.Str());
    SaveFileSystem files;
    const auto target = folder.Path() / "Created Levels";
    // Written and flushed before the rename, which goes through to the disk; the handle closed.
    calls::failing.clear();
    calls::made.clear();
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_EQ(calls::made, (std::vector<std::string>{"WriteFile", "FlushFileBuffers", "CloseHandle",
                                                     "MoveFileExW, written through"}));
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
    EXPECT_TRUE(calls::open.empty()) << "a handle of the temporary file is still open";

    const CallFault faults[] = {
        {"WriteFile", ERROR_DISK_FULL},
        {"FlushFileBuffers", ERROR_WRITE_FAULT},
        {"MoveFileExW, written through", ERROR_ACCESS_DENIED},
    };
    for (const CallFault& fault : faults) {
        SCOPED_TRACE(fault.call);
        WriteBytes(target, "an earlier level\r\n");
        calls::failing = fault.call;
        calls::error = fault.error;
        calls::made.clear();
        toolkit.boxes.clear();
        SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].title, "Save Error");
        EXPECT_EQ(toolkit.boxes[0].prompt,
                  "The level could not be saved to \"" + target.string() + "\": " + SystemWords(0, fault.error));
        EXPECT_EQ(ReadBytes(target), "an earlier level\r\n");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
        EXPECT_TRUE(calls::open.empty()) << "a handle of the temporary file is still open";
    }
    calls::failing.clear();
}

// A level file that another program holds open without sharing it cannot be replaced: the save
// gives the system's reason at once, the earlier file stays whole and no temporary file is left.
TEST_F(FailedSave, AFileHeldOpenWithoutSharingIsNotReplaced) {
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, earlier);
    const HANDLE held =
        CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Save();
    CloseHandle(held);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Save Error");
    ExpectReason(toolkit.boxes[0].prompt, target.string(), {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED});
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_TRUE(OnlyOneHolder(target));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
}

// A file marked read-only is not replaced (Windows refuses to, and Wine would replace it for the
// owner of its files): the save says why and the file keeps its bytes and its mark. Other marks
// do not stand in the way.
struct MarkedFile {
    const char* name;
    DWORD attributes;
    bool refused;
};

TEST_F(FailedSave, AFileMarkedReadOnlyIsNotReplaced) {
    const MarkedFile cases[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY, true},
        {"read-only, to be archived", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, true},
        {"to be archived", FILE_ATTRIBUTE_ARCHIVE, false},
        {"no mark", FILE_ATTRIBUTE_NORMAL, false},
    };
    const auto target = folder.Path() / "Created Levels";
    for (const MarkedFile& file : cases) {
        SCOPED_TRACE(file.name);
        toolkit.boxes.clear();
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteBytes(target, earlier);
        ASSERT_TRUE(SetFileAttributesW(target.c_str(), file.attributes));
        const DWORD marked = GetFileAttributesW(target.c_str());  // Wine adds the archive mark
        Save();
        if (file.refused) {
            ExpectReported(target.string(), "The file is marked read-only");
            EXPECT_EQ(ReadBytes(target), earlier);
            EXPECT_EQ(GetFileAttributesW(target.c_str()), marked);
        } else {
            EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
            EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
    }
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

}  // namespace
