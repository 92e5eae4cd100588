// The running program's folder as Windows names it, in a folder whose name lies outside every
// single-byte code page: a copy of this test program is started there and reports what it found.
#include <gtest/gtest.h>
#include <windows.h>

#include "ProgramFolder.h"
#include "TempFolder.h"
#include "WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReportTo = L"KIVO_REPORT_PROGRAM_FOLDER_TO";

TEST(ProgramFolder, IsTheModulesFolderInUtf8WithBackslashesWhateverItsName) {
    wchar_t reportTo[MAX_PATH] = {};
    if (GetEnvironmentVariableW(kReportTo, reportTo, MAX_PATH) != 0) {  // the copy, started below
        std::string reason;
        WriteBytes(reportTo, RunningProgramFolder(reason).value_or("nothing: " + reason));
        return;
    }
    TempFolder folder;
    const auto home = folder.Path() / L"kivo \u0436 \u00fc \u4e2d";
    std::filesystem::create_directories(home);
    std::vector<wchar_t> self(32768);
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const auto copy = home / L"program.exe";
    std::filesystem::copy_file(std::wstring(self.begin(), self.end()), copy);
    const auto report = folder.Path() / "report";
    SetEnvironmentVariableW(kReportTo, report.c_str());
    const int code = RunAndWait(copy.wstring(), L"--gtest_filter=ProgramFolder.*");
    SetEnvironmentVariableW(kReportTo, nullptr);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(report), Utf8(home));

    std::string reason;
    EXPECT_EQ(RunningProgramFolder(reason), Utf8(ProgramFolder()));
}

}  // namespace
