// The program as Windows sees it: the folder it reports, Save to Disk beside it, and kivo.exe's
// kind, icon and version record, read back through the system's own calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <QImage>

#include "FakeToolkit.h"
#include "LevelFile.h"
#include "NativePathStyle.h"
#include "QtToolkit.h"
#include "SaveCommands.h"
#include "TempFolder.h"
#include "TextOf.h"
#include "WindowsTools.h"
#include "frmAbout.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Checks the built program without starting it. Two tests call the toolkit and the save inside the
// test's own process; the other three read the executable as data, through its PE headers, version
// resource and icon. They share only this path, and each loads what it needs for itself.
const std::filesystem::path kProgram = ProgramFolder() / "kivo.exe";

TEST(WindowsProgram, ProgramFolderIsTheSystemsWithBackslashesAndNoFinalSeparator) {
    // A failure gives "(none)", which then shows in the mismatch below.
    const std::string folder = QtToolkit().ProgramFolder().ValueOr("(none)");
    EXPECT_EQ(folder, Utf8(ProgramFolder()));
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_FALSE(folder.ends_with("\\"));
}

TEST(WindowsProgram, SaveToDiskWritesCreatedLevelsBesideTheProgram) {
    const auto target = ProgramFolder() / "Created Levels";
    // A file left by an earlier run could otherwise pass for this save's output.
    std::filesystem::remove(target);
    QtToolkit toolkit;
    SaveFileSystem files;
    SaveToDisk(LevelGrid{}, toolkit, files, kNativePathStyle);
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
    // A fixed count also catches a change of length in TextOf itself, which supplies the expected
    // text above.
    EXPECT_EQ(ReadBytes(target).size(), 534u);
    std::filesystem::remove(target);
}

TEST(WindowsProgram, IsAWindowedProgramWithoutAConsole) {
    const std::string image = ReadBytes(kProgram);
    ASSERT_GT(image.size(), 0x200u) << Utf8(kProgram);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    // e_lfanew is an offset in the file, so it applies directly to these raw bytes.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + dos->e_lfanew);
    ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(WindowsProgram, VersionRecordNamesKivo100) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(kProgram.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer returned points into data, which must outlive its use.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: major 1 goes high, minor 0 low, giving 0x00010000.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));  // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 0));  // .0.0
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    for (const wchar_t* name : {L"ProductName", L"FileDescription", L"FileVersion"}) {
        wchar_t* text = nullptr;
        ASSERT_TRUE(VerQueryValueW(data.data(), (std::wstring(L"\\StringFileInfo\\040904B0\\") + name).c_str(),
                                   reinterpret_cast<void**>(&text), &length))
            << Utf8(name);
        // Both sides are compared as wstring, by characters and not by address.
        EXPECT_EQ(std::wstring(text), std::wstring(name) == L"FileVersion" ? L"1.0.0.0" : L"KIVO") << Utf8(name);
    }
}

TEST(WindowsProgram, IconIsTheAboutBoxIcon) {
    // Mapped as data only, so none of the program's code runs.
    HMODULE module =
        LoadLibraryExW(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    for (int size : {16, 32, 256}) {
        SCOPED_TRACE(size);
        auto icon = static_cast<HICON>(LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        // The pixels are copied out before the icon is destroyed. RGB32 on both sides leaves alpha
        // out of the comparison.
        const QImage shown = QImage::fromHICON(icon).convertToFormat(QImage::Format_RGB32);
        DestroyIcon(icon);
        // Fast scaling picks existing pixels and blends none, so exact equality can hold at each
        // size.
        const QImage expected = AboutIcon()
                                    .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected);
    }
    FreeLibrary(module);
}

}  // namespace
