#pragma once
// The fixture of the failed-save tests: a program folder of its own, the real file system, and
// the check that a failure was reported with the path and its reason.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeToolkit.h"
#include "HeldFiles.h"
#include "LevelFile.h"
#include "NativePathStyle.h"
#include "SaveCommands.h"
#include "TempFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivo::testing_support {

// The system's own words for an error: strerror of the errno on POSIX systems, the message of the
// Windows error code on Windows, without its line end.
inline std::string SystemWords([[maybe_unused]] int posixErrno, [[maybe_unused]] unsigned long windowsError) {
#ifdef _WIN32
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        windowsError, 0, text, 512, nullptr);
    std::string words(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                                                   0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), words.data(), static_cast<int>(words.size()),
                        nullptr, nullptr);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
    return words;
#else
    return std::strerror(posixErrno);
#endif
}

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
