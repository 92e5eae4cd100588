// The file named on the command line as Windows hands it over: main's ANSI arguments lose every
// character outside the code page, so a copy of this test program is started with such a name
// and reports the path it found.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include "CommandLine.h"
#include "TempFolder.h"
#include "WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReportTo = L"KIVO_REPORT_FILE_ARGUMENT_TO";

TEST(CommandLine, TheFileIsTheWideArgumentMadeWholeInUtf8) {
    wchar_t reportTo[MAX_PATH] = {};
    if (GetEnvironmentVariableW(kReportTo, reportTo, MAX_PATH) != 0) {  // the copy, started below
        WriteBytes(reportTo, FileArgument(__argc, __argv).value_or("nothing"));
        return;
    }
    TempFolder folder;
    std::vector<wchar_t> self(32768);
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const auto copy = folder.Path() / L"program.exe";
    std::filesystem::copy_file(std::wstring(self.begin(), self.end()), copy);
    const auto report = folder.Path() / "report";
    SetEnvironmentVariableW(kReportTo, report.c_str());
    const std::wstring name = L"lvl \u0436 \u4e2d.x";  // in no single-byte code page
    const int code = RunAndWait(copy.wstring(), L"\"" + name + L"\" --gtest_filter=CommandLine.*");
    SetEnvironmentVariableW(kReportTo, nullptr);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(report), Utf8(std::filesystem::current_path() / name));

    char program[] = "program.exe";
    char* none[] = {program, nullptr};
    EXPECT_EQ(FileArgument(1, none), std::nullopt);
}

}  // namespace
