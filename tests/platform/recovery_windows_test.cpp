// The recovery file under %LOCALAPPDATA%\KIVO of an editor killed as the task manager kills it: a
// copy of this test program keeps a level there and is ended with TerminateProcess; while it
// runs its file is its own, and once it is gone the level is offered and comes back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "FakeToolkit.h"
#include "FileRead.h"
#include "MemoryFiles.h"
#include "MemoryReader.h"
#include "NativePathStyle.h"
#include "Recovery.h"
#include "RecoveryFolder.h"
#include "TempFolder.h"
#include "TextOf.h"
#include "WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReadyFile = L"KIVO_RECOVERY_READY_FILE";

// A level in C:\levels\lvl.x after a few clicks, and the services it was made with.
struct Clicked {
    Clicked() {
        reader.files["C:\\levels\\lvl.x"] = TextOf(LevelGrid{});
        EXPECT_TRUE(level.OpenFile("C:\\levels\\lvl.x"));
        level.Editor().Select(4);
        level.Editor().Click(3, 5);
        level.Editor().Click(4, 5);
        level.Editor().Select(11);
        level.Editor().Click(6, 7);
    }
    FakeToolkit toolkit;
    MemoryFiles files;
    MemoryReader reader;
    EditedLevel level{{toolkit, files, reader, kNativePathStyle}};
};

TEST(WindowsRecovery, AKilledEditorsLevelIsOfferedAndComesBack) {
    if (const auto ready = ReportFile(kReadyFile)) {  // the copy, started below: an editor that is killed
        RecoveryFolder files(StateFolder());
        KeptRecovery kept(files, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        kept.Keep(Clicked().level);
        WriteBytes(*ready, "ready");
        Sleep(INFINITE);
    }
    TempFolder folder;
    const std::wstring local = (folder.Path() / L"Local \u00fc").wstring();
    std::filesystem::create_directories(local);
    _wputenv_s(L"LOCALAPPDATA", local.c_str());  // the copy inherits it too
    const auto ready = folder.Path() / L"ready";
    SetEnvironmentVariableW(kReadyFile, ready.c_str());

    std::vector<wchar_t> self(32768);
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring commandLine = L"\"" + std::wstring(self.begin(), self.end()) + L"\" --gtest_filter=WindowsRecovery.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(self.data(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    SetEnvironmentVariableW(kReadyFile, nullptr);
    const bool wasReady = WaitForFile(ready);

    RecoveryFolder files(StateFolder());
    ASSERT_TRUE(wasReady);
    EXPECT_TRUE(files.TakeLeftBehind().empty()) << "the running editor's own";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    FakeToolkit toolkit;
    toolkit.yesNoAnswers = {true};
    SmallFileReader reader;
    KeptRecovery kept(files, [](const std::string& line) { ADD_FAILURE() << line; });
    MemoryFiles levelFiles;
    EditedLevel level({toolkit, levelFiles, reader, kNativePathStyle});
    EXPECT_TRUE(OfferLeftBehind(level, kept));
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, std::optional<std::string>(kRestoreTitle));
    EXPECT_TRUE(toolkit.boxes[0].prompt.starts_with("KIVO ended before this level was saved: lvl.x, last changed "))
        << toolkit.boxes[0].prompt;
    EXPECT_EQ(level.Editor().Grid(), Clicked().level.Editor().Grid());
    EXPECT_EQ(level.Path(), "C:\\levels\\lvl.x");
    EXPECT_TRUE(level.Editor().Modified());
    ASSERT_TRUE(files.OwnPath());
    EXPECT_TRUE(files.OwnPath()->starts_with(Utf8(local) + "\\KIVO\\level-")) << *files.OwnPath();
    kept.Remove();
}

}  // namespace
