// The program as Windows sees it: the folder it reports, Save to Disk beside it, and kivo.exe's
// kind, icon and version record, read back through the system's own calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <QImage>

#include "app/SaveCommands.h"
#include "platform/CommandLine.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"
#include "tests/support/WindowsTools.h"
#include "ui/frmAbout.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Checks the built kivo.exe from the outside, together with the toolkit and save code that finds
// the folder it sits in. One path, fixed here before the tests run, is used in four ways: started
// as a child process, read as raw bytes, asked for its version record, and loaded as a resource
// file for its icon. The command-line tests go through RunWithFiles, which gives the child two
// files for its output and errors, waits for it to end and hands back what it left there.
const std::filesystem::path kProgram = ProgramFolder() / "kivo.exe";

TEST(WindowsProgram, ProgramFolderIsTheSystemsWithBackslashesAndNoFinalSeparator) {
    // A failed lookup becomes "(none)", which has no slash and no final backslash, so only the
    // comparison with the expected folder reports it.
    const std::string folder = QtToolkit().ProgramFolder().ValueOr("(none)");
    EXPECT_EQ(folder, Utf8(ProgramFolder()));
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_FALSE(folder.ends_with("\\"));
}

TEST(WindowsProgram, SaveToDiskWritesCreatedLevelsBesideTheProgram) {
    const auto target = ProgramFolder() / "Created Levels";
    // A file left by an earlier run goes first, so the bytes read below can only come from this
    // save. Removing a file that is not there is no error.
    std::filesystem::remove(target);
    QtToolkit toolkit;
    SaveFileSystem files;
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
    // The length is also pinned as a number: the comparison above would still hold if the writer
    // and TextOf changed in the same way.
    EXPECT_EQ(ReadBytes(target).size(), 534u);
    std::filesystem::remove(target);
}

// kivo.exe with its output and errors going to files, as "kivo --version > out.txt" gives them;
// its status, output and errors, each without the CR that the C runtime writes before a LF.
struct Answered {
    // Stays -1 when the process cannot be started, a value that no test here expects, so a failed
    // start shows up as a wrong status.
    int status = -1;
    std::string output, errors;
};

Answered RunWithFiles(const std::wstring& arguments, const std::filesystem::path& folder) {
    // The TRUE makes the handles opened with it inheritable. The child gets them only if
    // CreateProcessW is told to inherit as well; either one alone is not enough.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto open = [&](const std::filesystem::path& path) {
        // CREATE_ALWAYS empties a file that exists, so several runs can share one folder without
        // reading each other's answers.
        return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    };
    HANDLE out = open(folder / "out.txt"), err = open(folder / "err.txt");
    // The quotes keep a program path with spaces together as the first argument; the options
    // follow it.
    std::wstring commandLine = L"\"" + kProgram.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Answered answered;
    // CreateProcessW may write into the command line it is given, so it gets the string's own
    // buffer and not a literal.
    if (CreateProcessW(kProgram.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        // There is no time limit: a run that opened a window and waited for the user would hold
        // the test here.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        answered.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Closed before the files are read back, since Windows refuses a reader that does not share
    // writing while a write handle is open.
    CloseHandle(out);
    CloseHandle(err);
    const auto text = [](std::string bytes) {
        // Drops every CR, wherever it stands: "a\r\nb" becomes "a\nb".
        std::erase(bytes, '\r');
        return bytes;
    };
    answered.output = text(ReadBytes(folder / "out.txt"));
    answered.errors = text(ReadBytes(folder / "err.txt"));
    return answered;
}

// A windowed program has no console of its own; the answers of its command line still reach the
// files it was given, and no window opens for them (the run ends by itself).
TEST(WindowsProgram, TheCommandLinesAnswersReachTheFilesItWasGiven) {
    TempFolder folder;
    const Answered version = RunWithFiles(L"--version", folder.Path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "KIVO 1.0.0\n");
    EXPECT_EQ(version.errors, "");
    const Answered help = RunWithFiles(L"-h", folder.Path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, Usage());
    const Answered refused = RunWithFiles(L"--bogus", folder.Path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, std::string("KIVO: unknown option \"--bogus\"\n") + Usage());
}

TEST(WindowsProgram, IsAWindowedProgramWithoutAConsole) {
    const std::string image = ReadBytes(kProgram);
    // The checks that end the test come before the pointers they guard are followed; a file too
    // short for the headers stops here and is named.
    ASSERT_GT(image.size(), 0x200u) << Utf8(kProgram);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    // The DOS header holds the offset of the NT headers from the start of the file, so it is added
    // to the start of the bytes as read, with nothing loaded.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + dos->e_lfanew);
    ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(WindowsProgram, VersionRecordNamesKivo100) {
    DWORD ignored = 0;
    // A size of zero means that no version record was found, and then there is nothing to read
    // below.
    const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(kProgram.c_str(), 0, size, data.data()));
    // VerQueryValueW points this into the data buffer, so it is not freed and holds only as long
    // as that buffer does.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: MAKELONG(0, 1) is 0x00010000, major version 1 in the high
    // word and minor version 0 in the low one.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));  // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 0));  // .0.0
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, 0));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // What Explorer's Properties show, and the copyright as LICENSE states it.
    const struct {
        const wchar_t* name;
        const wchar_t* text;
    } strings[] = {
        {L"ProductName", L"KIVO"},
        {L"FileDescription", L"KIVO level editor"},
        {L"FileVersion", L"1.0.0.0"},
        {L"ProductVersion", L"1.0.0.0"},
        {L"CompanyName", L"The KIVO authors"},
        {L"LegalCopyright", L"Copyright (c) 2026 The KIVO authors"},
        {L"OriginalFilename", L"kivo.exe"},
    };
    for (const auto& string : strings) {
        wchar_t* text = nullptr;
        // The strings are looked up under one fixed language and code page key; a record that has
        // them only under another key fails here, with the name of the string.
        ASSERT_TRUE(VerQueryValueW(data.data(), (std::wstring(L"\\StringFileInfo\\040904B0\\") + string.name).c_str(),
                                   reinterpret_cast<void**>(&text), &length))
            << Utf8(string.name);
        EXPECT_EQ(std::wstring(text), string.text) << Utf8(string.name);
    }
}

TEST(WindowsProgram, IconIsTheAboutBoxIcon) {
    // Loaded as data, the program's code is not run, yet its resources can be found as in a loaded
    // module.
    HMODULE module =
        LoadLibraryExW(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    for (int size : {16, 32, 256}) {
        SCOPED_TRACE(size);
        // Loaded without LR_SHARED, each icon belongs to the test and has to be destroyed by it.
        auto icon = static_cast<HICON>(LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        // The QImage has its own pixels, so the icon can be destroyed at once. RGB32 carries no
        // alpha, so both sides are compared by colour alone.
        const QImage shown = QImage::fromHICON(icon).convertToFormat(QImage::Format_RGB32);
        DestroyIcon(icon);
        // Fast scaling repeats or drops pixels and blends none, which is what lets the icon be
        // compared pixel for pixel at each size.
        const QImage expected = AboutIcon()
                                    .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected);
    }
    FreeLibrary(module);
}

}  // namespace
