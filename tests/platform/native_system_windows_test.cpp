// The registry, the file test and starting a program over the real Windows calls. Registry values
// are set with the system's reg tool, as an administrator would set them. These cases change
// HKEY_LOCAL_MACHINE, so they run only in the throwaway Wine prefix that make test-windows makes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>

#include "app/SysInfo.h"
#include "platform/NativeSystem.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/ImportHook.h"
#include "tests/support/RegistryRead.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowsTools.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

const std::wstring kMsinfoKey = L"HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::wstring kLocationKey = L"HKLM\\SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kTestKey = "SOFTWARE\\KIVO Tests";

TEST(NativeRegistry, LocalMachineIsTheSystemsOwnPredefinedKey) {
    EXPECT_EQ(NativeRegistryRoot(RegistryRoot::LocalMachine), reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE));
    // The handle is a negative 32-bit number widened with its sign, not the unsigned 0x80000002.
    if constexpr (sizeof(void*) == 8) {
        EXPECT_EQ(NativeRegistryRoot(RegistryRoot::LocalMachine), 0xFFFFFFFF80000002u);
    }
}

class RealRegistry : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KIVO_THROWAWAY_PREFIX"))
            GTEST_SKIP() << "changes HKEY_LOCAL_MACHINE: runs only in the throwaway Wine prefix of make test-windows";
        Reg(L"delete \"" + kMsinfoKey + L"\" /f");
        Reg(L"delete \"" + kLocationKey + L"\" /v MSINFO /f");
        Reg(L"delete \"HKLM\\" + Wide(kTestKey) + L"\" /f");
    }
    void TearDown() override {
        // Let every started probe end, so that its file can be removed with the folder.
        for (const auto& probe : started) {
            WriteBytes(probe.wstring() + L".release", "");
            WaitForFile(probe.wstring() + L".finished");
        }
    }

    // A copy of the probe program at folder/name, folders made.
    std::filesystem::path Probe(const std::filesystem::path& relative) {
        const auto path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(ProgramFolder() / "start_probe.exe", path);
        return path;
    }
    // True once the probe at path has started; it is released at the end of the test.
    bool Started(const std::filesystem::path& probe) {
        started.push_back(probe);
        return WaitForFile(probe.wstring() + L".started");
    }

    TempFolder folder;
    std::unique_ptr<SystemServices> system = MakeNativeSystemServices();
    FakeToolkit toolkit;
    std::vector<std::filesystem::path> started;
};

TEST_F(RealRegistry, GetKeyValueReadsTextAndNumbersAsTheRegistryHoldsThem) {
    const std::wstring key = L"\"HKLM\\" + Wide(kTestKey) + L"\"";
    ASSERT_EQ(Reg(L"add " + key + L" /v Text /t REG_SZ /d \"C:\\Tools\\msinfo32.exe\" /f"), 0);
    ASSERT_EQ(Reg(L"add " + key + L" /v EmptyText /t REG_SZ /d \"\" /f"), 0);
    ASSERT_EQ(Reg(L"add " + key + L" /v Number /t REG_DWORD /d 0x12345678 /f"), 0);
    ASSERT_EQ(Reg(L"add " + key + L" /v Negative /t REG_DWORD /d 0xFFFFFFFE /f"), 0);
    ASSERT_EQ(Reg(L"add " + key + L" /v Expandable /t REG_EXPAND_SZ /d \"%SystemRoot%\\msinfo32.exe\" /f"), 0);
    // With its terminating zero the text fills the 1024 bytes exactly; one more character does not fit.
    ASSERT_EQ(Reg(L"add " + key + L" /v Fits /t REG_SZ /d " + std::wstring(1023, L'a') + L" /f"), 0);
    ASSERT_EQ(Reg(L"add " + key + L" /v TooLong /t REG_SZ /d " + std::wstring(1024, L'a') + L" /f"), 0);
    // Text stored without a terminating zero: raw UTF-16 bytes, as only an import can give them.
    ASSERT_EQ(RegImport(folder.Path(), L"[HKEY_LOCAL_MACHINE\\" + Wide(kTestKey) +
                                           L"]\r\n\"NoZero\"=hex(1):43,00,3a,00,5c,00,74,00\r\n"),
              0);

    struct Case {
        const char* name;
        bool read;
        std::string value;  // what the value text holds afterwards; it starts as "as passed"
    };
    const Case cases[] = {
        {"Text", true, "C:\\Tools\\msinfo32.exe"},
        {"EmptyText", true, ""},
        {"NoZero", true, "C:\\t"},
        {"Number", true, "305419896"},
        {"Negative", true, "-2"},
        {"Expandable", true, "as passed"},
        {"Fits", true, std::string(1023, 'a')},
        {"TooLong", false, ""},
        {"Missing", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value = "as passed";
        EXPECT_EQ(WasRead(GetKeyValue(*system, RegistryRoot::LocalMachine, kTestKey, c.name, value)), c.read);
        EXPECT_EQ(value, c.value);
    }
    std::string value = "as passed";
    EXPECT_FALSE(WasRead(GetKeyValue(*system, RegistryRoot::LocalMachine, kTestKey + "\\Missing", "Text", value)));
    EXPECT_EQ(value, "");
}

TEST_F(RealRegistry, AValueWithNoDataIsAFailureOfTheRead) {
    ASSERT_EQ(Reg(L"add \"HKLM\\" + Wide(kTestKey) + L"\" /v Nothing /t REG_BINARY /f"), 0);
    std::string value;
    EXPECT_FALSE(GetKeyValue(*system, RegistryRoot::LocalMachine, kTestKey, "Nothing", value).Ok());
}

// The program PATH names is started, else MSINFO32.EXE in the shared tools' folder, if it is an
// ordinary file; without either, System Info is unavailable.
TEST_F(RealRegistry, SysInfoStartsTheProgramTheRegistryNamesOrIsUnavailable) {
    const Box unavailable{"msg", kSysInfoUnavailable, std::nullopt, ""};
    const auto named = Probe("Program Files\\Sys Info\\msinfo probe.exe");
    const auto shared = Probe("Shared Tools\\MSINFO32.EXE");
    const auto empty = folder.Path() / "empty";
    const auto hidden = Probe("hidden\\MSINFO32.EXE");
    ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_NE(GetFileAttributesW(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    const auto folderOfThatName = folder.Path() / "folder" / "MSINFO32.EXE";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(folderOfThatName);

    struct Case {
        const char* name;
        std::wstring path, location;   // the two values; empty for none
        std::filesystem::path starts;  // the probe that starts; none: unavailable
    };
    const Case cases[] = {
        {"PATH names a program", named.wstring(), shared.parent_path().wstring(), named},
        {"MSINFO32.EXE in the shared tools' folder", L"", shared.parent_path().wstring(), shared},
        {"neither value", L"", L"", {}},
        {"PATH names no program", (folder.Path() / "missing.exe").wstring(), L"", {}},
        {"folder without MSINFO32.EXE", L"", empty.wstring(), {}},
        {"MSINFO32.EXE only as a hidden file", L"", hidden.parent_path().wstring(), {}},
        {"MSINFO32.EXE only as a folder", L"", folderOfThatName.parent_path().wstring(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reg(L"delete \"" + kMsinfoKey + L"\" /f");
        Reg(L"delete \"" + kLocationKey + L"\" /v MSINFO /f");
        if (!c.path.empty()) {
            ASSERT_EQ(Reg(L"add \"" + kMsinfoKey + L"\" /v PATH /t REG_SZ /d \"" + c.path + L"\" /f"), 0);
        }
        if (!c.location.empty()) {
            ASSERT_EQ(Reg(L"add \"" + kLocationKey + L"\" /v MSINFO /t REG_SZ /d \"" + c.location + L"\" /f"), 0);
        }
        toolkit.boxes.clear();
        StartSysInfo(*system, toolkit);
        if (c.starts.empty()) {
            EXPECT_EQ(toolkit.boxes, std::vector<Box>{unavailable});
        } else {
            EXPECT_TRUE(toolkit.boxes.empty());
            EXPECT_TRUE(Started(c.starts));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(hidden.wstring() + L".started"));
}

TEST_F(RealRegistry, StartProgramDoesNotWaitForTheProgram) {
    const auto probe = Probe("Program Files\\A Tool\\small tool.exe");
    ASSERT_TRUE(system->StartProgram(Utf8(probe)));
    // The probe waits for its release, which comes only after this check.
    EXPECT_FALSE(std::filesystem::exists(probe.wstring() + L".finished"));
    ASSERT_TRUE(Started(probe));
    // Started as the program itself: the command line is its whole path, quoted because of the spaces.
    const std::string commandLine = ReadBytes(probe.wstring() + L".started");
    const std::wstring expected = L"\"" + probe.wstring() + L"\"";
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(commandLine.data()), commandLine.size() / 2), expected);
}

TEST_F(RealRegistry, StartProgramFailsCleanlyForNoProgram) {
    const auto missing = folder.Path() / "Program Files" / "no such tool.exe";
    const auto notAProgram = folder.Path() / "notes.txt";
    WriteBytes(notAProgram, "not a program");
    for (const std::string& path : {Utf8(missing), Utf8(notAProgram), std::string(), Utf8(folder.Path())}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(system->StartProgram(path));
    }
}

TEST_F(RealRegistry, OrdinaryFileTestCountsNoFolderHiddenOrSystemFile) {
    const auto plain = folder.Path() / "plain.exe", hidden = folder.Path() / "hidden.exe",
               systemFile = folder.Path() / "system.exe", sub = folder.Path() / "folder.exe";
    for (const auto& file : {plain, hidden, systemFile}) WriteBytes(file, "x");
    std::filesystem::create_directories(sub);
    ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW(systemFile.c_str(), FILE_ATTRIBUTE_SYSTEM));
    EXPECT_TRUE(system->IsOrdinaryFile(Utf8(plain)));
    for (const auto& path : {hidden, systemFile, sub, folder.Path() / "missing.exe"}) {
        SCOPED_TRACE(Utf8(path));
        EXPECT_FALSE(system->IsOrdinaryFile(Utf8(path)));
    }
}

// Every key the registry calls open and every handle a started program comes with is closed again.
namespace handles {

std::set<HKEY> keys;
std::set<HANDLE> processes;
ImportHook* openKey;
ImportHook* closeKey;
ImportHook* createProcess;
ImportHook* closeHandle;

LSTATUS WINAPI OpenKey(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY key) {
    const LSTATUS result = openKey->Original<decltype(RegOpenKeyExA)>()(root, path, options, access, key);
    if (result == ERROR_SUCCESS) keys.insert(*key);
    return result;
}
LSTATUS WINAPI CloseKey(HKEY key) {
    keys.erase(key);
    return closeKey->Original<decltype(RegCloseKey)>()(key);
}
BOOL WINAPI CreateProcess(LPCSTR program, LPSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                          LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit, DWORD flags, LPVOID environment,
                          LPCSTR folder, LPSTARTUPINFOA startup, LPPROCESS_INFORMATION process) {
    const BOOL started = createProcess->Original<decltype(CreateProcessA)>()(
        program, commandLine, processSecurity, threadSecurity, inherit, flags, environment, folder, startup, process);
    if (started) processes.insert({process->hProcess, process->hThread});
    return started;
}
BOOL WINAPI Close(HANDLE handle) {
    processes.erase(handle);
    return closeHandle->Original<decltype(CloseHandle)>()(handle);
}

}  // namespace handles

TEST_F(RealRegistry, EveryKeyAndProcessHandleIsClosed) {
    ImportHook openKey(L"advapi32.dll", "RegOpenKeyExA", reinterpret_cast<void*>(&handles::OpenKey));
    ImportHook closeKey(L"advapi32.dll", "RegCloseKey", reinterpret_cast<void*>(&handles::CloseKey));
    ImportHook createProcess(L"kernel32.dll", "CreateProcessA", reinterpret_cast<void*>(&handles::CreateProcess));
    ImportHook closeHandle(L"kernel32.dll", "CloseHandle", reinterpret_cast<void*>(&handles::Close));
    for (const ImportHook* hook : {&openKey, &closeKey, &createProcess, &closeHandle}) ASSERT_TRUE(hook->Installed());
    handles::openKey = &openKey;
    handles::closeKey = &closeKey;
    handles::createProcess = &createProcess;
    handles::closeHandle = &closeHandle;

    const auto probe = Probe("Program Files\\Sys Info\\msinfo probe.exe");
    ASSERT_EQ(Reg(L"add \"" + kMsinfoKey + L"\" /v PATH /t REG_SZ /d \"" + probe.wstring() + L"\" /f"), 0);
    ASSERT_EQ(Reg(L"add \"HKLM\\" + Wide(kTestKey) + L"\" /v Nothing /t REG_BINARY /f"), 0);
    std::string value;
    EXPECT_FALSE(GetKeyValue(*system, RegistryRoot::LocalMachine, kTestKey, "Nothing", value).Ok());
    EXPECT_FALSE(WasRead(GetKeyValue(*system, RegistryRoot::LocalMachine, kTestKey, "Missing", value)));
    StartSysInfo(*system, toolkit);
    EXPECT_TRUE(Started(probe));
    EXPECT_EQ(handles::keys.size(), 0u) << "registry keys left open";
    EXPECT_EQ(handles::processes.size(), 0u) << "handles of the started program left open";
    EXPECT_TRUE(toolkit.boxes.empty());
}

}  // namespace
