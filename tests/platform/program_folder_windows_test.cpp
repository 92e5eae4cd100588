// The running program's folder as Windows names it, in a folder whose name lies outside every
// single-byte code page: a copy of this test program is started there and reports what it found.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr const wchar_t* kReportTo = L"KIVO_REPORT_PROGRAM_FOLDER_TO";

TEST(ProgramFolder, IsTheModulesFolderInUtf8WithBackslashesWhateverItsName) {
    if (const auto report = ReportFile(kReportTo)) {  // the copy, started below
        const std::optional<Result<std::string>> found = RunningProgramFolder();
        WriteBytes(*report, !found ? "nothing" : *found ? found->Value() : "nothing: " + found->Error().reason);
        return;
    }
    TempFolder folder;
    const auto home = folder.Path() / L"kivo \u0436 \u00fc \u4e2d";
    std::filesystem::create_directories(home);
    EXPECT_EQ(ReportOfCopy(home / L"program.exe", kReportTo, L"--gtest_filter=ProgramFolder.*"), Utf8(home));

    const std::optional<Result<std::string>> found = RunningProgramFolder();
    ASSERT_TRUE(found && *found) << (found ? found->Error().reason : "nothing");
    EXPECT_EQ(found->Value(), Utf8(ProgramFolder()));
}

}  // namespace
