// The drive letters and the folder listing of the memory stick search, through Windows' own calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/Drives.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Every drive letter the system has, as its letter and its root, in order; the system's drive among them.
TEST(Drives, AreTheSystemsLettersWithTheirRoots) {
    const std::vector<Mount> mounts = SystemDrives().mounts();
    ASSERT_FALSE(mounts.empty());
    for (const Mount& mount : mounts) {
        ASSERT_EQ(mount.answer.size(), 1u);
        EXPECT_TRUE(mount.answer[0] >= 'A' && mount.answer[0] <= 'Z') << mount.answer;
        EXPECT_EQ(mount.root, mount.answer + ":\\");
    }
    EXPECT_TRUE(std::is_sorted(mounts.begin(), mounts.end(),
                               [](const Mount& a, const Mount& b) { return a.answer < b.answer; }));
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::string letter(1, static_cast<char>(std::toupper(windows[0])));
    EXPECT_NE(std::find_if(mounts.begin(), mounts.end(), [&](const Mount& m) { return m.answer == letter; }),
              mounts.end());
}

// The folders in a folder, named in UTF-8; files are not folders.
TEST(Drives, FolderNamesAreTheFoldersOnly) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "PSP" / "GAME");
    std::filesystem::create_directories(folder.Path() / L"m\u00fcsic");
    WriteBytes(folder.Path() / "file", "");
    const Result<std::vector<std::string>> names = FolderNames(Utf8(folder.Path()));
    ASSERT_TRUE(names);
    std::vector<std::string> sorted = *names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"PSP", "m\xc3\xbcsic"}));
    const Result<std::vector<std::string>> inside = FolderNames(Utf8(folder.Path() / "PSP"));
    ASSERT_TRUE(inside);
    EXPECT_EQ(*inside, std::vector<std::string>{"GAME"});

    const Result<std::vector<std::string>> gone = FolderNames(Utf8(folder.Path() / "gone"));
    ASSERT_FALSE(gone);
    EXPECT_FALSE(gone.Error().reason.empty());  // the system's words, which Wine's differ from
}

}  // namespace
