#pragma once
// Windows-only helpers for the tests of what only Windows has: the system's reg tool, starting a
// program and waiting for a file. Wide-character calls throughout, so no code page gets between.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/SystemText.h"
#include "tests/support/TempFolder.h"

namespace kivo::testing_support {

// Runs a program with a command line and waits for it; its exit code, or -1 if it did not start.
// What it prints goes nowhere.
inline int RunAndWait(const std::wstring& program, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(nowhere);
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// The system's reg tool, as an administrator would run it: "add ...", "delete ...", "import FILE".
inline int Reg(const std::wstring& arguments) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return RunAndWait(std::wstring(system) + L"\\reg.exe", arguments);
}

// Imports registry text in the format of Windows' Registry Editor 5 (UTF-16 with its byte-order mark).
inline int RegImport(const std::filesystem::path& folder, const std::wstring& text) {
    const auto file = folder / "values.reg";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    const std::wstring content = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n" + text;
    DWORD written = 0;
    WriteFile(handle, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(handle);
    return Reg(L"import \"" + file.wstring() + L"\"");
}

// Waits until the file exists, for at most a minute: true if it came.
inline bool WaitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 1200; ++i) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The folder of this test program.
inline std::filesystem::path ProgramFolder() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
}

// For what only a program started in a certain way can tell (its own folder, its command line):
// a copy of this test program, placed at `copy`, is started with `arguments` and writes what it
// found to the file the variable `reportTo` names. The copy's text, or nothing when it failed.
inline std::optional<std::string> ReportOfCopy(const std::filesystem::path& copy, const wchar_t* reportTo,
                                               const std::wstring& arguments) {
    std::vector<wchar_t> self(32768);
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::filesystem::copy_file(std::wstring(self.begin(), self.end()), copy);
    const auto report = copy.parent_path() / "report";
    SetEnvironmentVariableW(reportTo, report.c_str());
    const int code = RunAndWait(copy.wstring(), arguments);
    SetEnvironmentVariableW(reportTo, nullptr);
    if (code != 0) return std::nullopt;
    return ReadBytes(report);
}

// In the copy that ReportOfCopy started: the file to write the report to.
inline std::optional<std::wstring> ReportFile(const wchar_t* reportTo) {
    wchar_t file[MAX_PATH] = {};
    if (GetEnvironmentVariableW(reportTo, file, MAX_PATH) == 0) return std::nullopt;
    return std::wstring(file);
}

}  // namespace kivo::testing_support
