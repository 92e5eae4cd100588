// The recovery file under %LOCALAPPDATA%\KIVO of an editor killed as the task manager kills it: a
// copy of this test program keeps a level there and is ended with TerminateProcess; while it
// runs its file is its own, and once it is gone the level is offered and comes back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "FakeToolkit.h"
#include "NativePathStyle.h"
#include "Recovery.h"
#include "RecoveryFolder.h"
#include "TempFolder.h"
#include "WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReadyFile = L"KIVO_RECOVERY_READY_FILE";

EditedLevel Clicked() {
    EditedLevel level;
    level.path = "C:\\levels\\lvl.x";
    level.editor.Select(4);
    level.editor.Click(3, 5);
    level.editor.Click(4, 5);
    level.editor.Select(11);
    level.editor.Click(6, 7);
    return level;
}

TEST(WindowsRecovery, AKilledEditorsLevelIsOfferedAndComesBack) {
    if (const auto ready = ReportFile(kReadyFile)) {  // the copy, started below: an editor that is killed
        RecoveryFolder files(StateFolder());
        KeptRecovery kept(
            files, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }, kNativePathStyle);
        kept.Keep(Clicked());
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
    for (const LeftBehind& file : files.LeftBehindFiles()) EXPECT_FALSE(files.Take(file)) << "the running editor's own";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    FakeToolkit toolkit;
    toolkit.askAnswers = {Answer::Yes};
    KeptRecovery kept(
        files, [](const std::string& line) { ADD_FAILURE() << line; }, kNativePathStyle);
    EditedLevel level;
    EXPECT_TRUE(OfferLeftBehind(level, kept, toolkit, kNativePathStyle));
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, std::optional<std::string>(kRestoreTitle));
    EXPECT_TRUE(toolkit.boxes[0].prompt.starts_with(
        "The level last saved as C:\\levels\\lvl.x was not saved when KIVO ended, last changed "))
        << toolkit.boxes[0].prompt;
    EXPECT_EQ(level.editor.Grid(), Clicked().editor.Grid());
    EXPECT_EQ(level.path, "C:\\levels\\lvl.x");
    EXPECT_TRUE(level.editor.Modified());
    ASSERT_TRUE(files.OwnPath());
    EXPECT_TRUE(files.OwnPath()->starts_with(Utf8(local) + "\\KIVO\\level-")) << *files.OwnPath();
    kept.Remove();
}

}  // namespace
