#pragma once
// Windows only: the user's Documents folder moved for one test, as a user moves it in its
// Properties (the "Personal" value of the user's shell folders), and put back after it. It
// changes the user's own settings, so it is used only in the throwaway Wine prefix of
// make test-windows.

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kivo::testing_support {

class ScopedDocumentsFolder {
public:
    static bool Allowed() { return std::getenv("KIVO_THROWAWAY_PREFIX") != nullptr; }

    explicit ScopedDocumentsFolder(const std::filesystem::path& folder) {
        wchar_t old[4096];
        DWORD size = sizeof old;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"Personal", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                         nullptr, old, &size) == ERROR_SUCCESS)
            old_ = old;
        Set(folder.wstring());
    }
    ~ScopedDocumentsFolder() {
        if (old_)
            Set(*old_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal");
    }
    ScopedDocumentsFolder(const ScopedDocumentsFolder&) = delete;
    ScopedDocumentsFolder& operator=(const ScopedDocumentsFolder&) = delete;

private:
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static void Set(const std::wstring& value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Personal", REG_EXPAND_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::optional<std::wstring> old_;
};

}  // namespace kivo::testing_support
