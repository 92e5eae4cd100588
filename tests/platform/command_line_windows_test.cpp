// The file named on the command line as Windows hands it over: main's ANSI arguments lose every
// character outside the code page, so a copy of this test program is started with such a name
// and reports the path it found.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include "platform/CommandLine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReportTo = L"KIVO_REPORT_FILE_ARGUMENT_TO";

TEST(CommandLine, TheFileIsTheWideArgumentMadeWholeInUtf8) {
    if (const auto report = ReportFile(kReportTo)) {  // the copy, started below
        WriteBytes(*report, ReadCommandLine(__argc, __argv).file.value_or("nothing"));
        return;
    }
    TempFolder folder;
    const std::wstring name = L"lvl \u0436 \u4e2d.x";  // in no single-byte code page
    // The copy runs this test alone, chosen by the variable: an option would be the program's to refuse.
    SetEnvironmentVariableW(L"GTEST_FILTER", L"CommandLine.*");
    EXPECT_EQ(ReportOfCopy(folder.Path() / L"program.exe", kReportTo, L"\"" + name + L"\""),
              Utf8(std::filesystem::current_path() / name));
    SetEnvironmentVariableW(L"GTEST_FILTER", nullptr);
}

}  // namespace

namespace {

// A picture's file:// address of a drive names the file on that drive; other addresses are read
// as everywhere.
TEST(CommandLine, AnAddressOfADriveNamesItsFile) {
    const struct {
        std::string address, file;
    } cases[] = {
        {"file:///C:/levels/my%20level.x", "C:/levels/my level.x"},
        {"file://localhost/d:/lvl.x", "d:/lvl.x"},
        {"file:///levels/lvl.x", "/levels/lvl.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const CommandLine line = ParseArguments({"--picture", c.address, c.address + ".png"});
        ASSERT_EQ(line.run, Run::Picture) << line.refusal;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.picture, c.file + ".png");
    }
}

}  // namespace
