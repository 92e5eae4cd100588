// A small Windows program for the tests that start one. Beside its own file it writes
// "<its file>.started" holding the command line it was given, waits (at most a minute) for
// "<its file>.release", then writes "<its file>.finished": a test sees whether its starter waited.
#include <windows.h>

#include <string>

namespace {

// Written under another name and renamed, so that a test waiting for the file never reads it half
// written.
void WriteFileText(const std::wstring& path, const std::wstring& text) {
    const std::wstring part = path + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int main() {
    wchar_t self[MAX_PATH];
    const std::wstring base(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    WriteFileText(base + L".started", GetCommandLineW());
    for (int i = 0; i < 1200 && GetFileAttributesW((base + L".release").c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    WriteFileText(base + L".finished", L"");
    return 0;
}
