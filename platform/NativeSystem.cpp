/*
 * Carries out the SystemServices calls on the system the program is built for, the choice falling
 * at compile time. On Windows they go to the registry, the file attributes and CreateProcess;
 * elsewhere the registry calls report kRegNotFound, while the file test and program start work
 * through the file system and posix_spawn.
 */
#include "platform/NativeSystem.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
// POSIX leaves this declaration to the program; StartProgram passes it on so that the child gets
// the same environment.
extern char** environ;
#endif

namespace kivo {

namespace {

#ifdef _WIN32

HKEY RootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    }
    // Reached only by a value outside the enumeration; the null key then makes the open fail.
    return nullptr;
}

class WindowsSystem final : public SystemServices {
public:
    long OpenKey(RegistryRoot root, const std::string& path, std::uint32_t access, Key& key) override {
        HKEY opened = nullptr;
        const LONG result = RegOpenKeyExA(RootKey(root), path.c_str(), 0, access, &opened);
        // Written even when the open fails, so the result alone tells whether the key may be used.
        key = reinterpret_cast<Key>(opened);
        return result;
    }
    long QueryValue(Key key, const std::string& name, std::uint32_t& type, unsigned char* data,
                    std::uint32_t& size) override {
        // The size goes in as the room in data and comes back as the bytes stored, or as the bytes
        // needed when the room is too small.
        DWORD valueType = 0, valueSize = size;
        const LONG result =
            RegQueryValueExA(reinterpret_cast<HKEY>(key), name.c_str(), nullptr, &valueType, data, &valueSize);
        type = valueType;
        size = valueSize;
        return result;
    }
    void CloseKey(Key key) override { RegCloseKey(reinterpret_cast<HKEY>(key)); }

    bool IsOrdinaryFile(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotOrdinary) == 0;
    }
    bool StartProgram(const std::string& path) override {
        // The path is the program itself, never a command line to be split or searched.
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process{};
        // The quotes keep a path with spaces whole as the program's own first argument: without
        // them "C:\My Tools\a.exe" would reach it as two.
        std::string commandLine = "\"" + path + "\"";
        if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            return false;
        // Closing the handles does not end the started program; it only gives up this process's
        // hold on it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
};

#else

// There is no registry here, so the tool is never found and the command says it is unavailable.
class PosixSystem final : public SystemServices {
public:
    long OpenKey(RegistryRoot, const std::string&, std::uint32_t, Key&) override { return kRegNotFound; }
    long QueryValue(Key, const std::string&, std::uint32_t&, unsigned char*, std::uint32_t&) override {
        return kRegNotFound;
    }
    void CloseKey(Key) override {}

    bool IsOrdinaryFile(const std::string& path) override {
        std::error_code error;
        const std::filesystem::path file(path);
        // A leading dot marks a hidden file here, matching the hidden attribute refused on
        // Windows. A missing file gives false, since the error overload does not throw.
        return std::filesystem::is_regular_file(file, error) && !file.filename().string().starts_with('.');
    }
    bool StartProgram(const std::string& path) override {
        // Started directly, without a shell, so nothing in the path is interpreted.
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t child = 0;
        if (path.empty() || posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
        // WNOHANG makes this return at once instead of blocking until the started program ends.
        waitpid(child, nullptr, WNOHANG);
        return true;
    }
};

#endif

}  // namespace

std::uintptr_t NativeRegistryRoot(RegistryRoot root) {
#ifdef _WIN32
    // Uses the same RootKey as OpenKey, so the number equals the handle its registry call gets.
    return reinterpret_cast<std::uintptr_t>(RootKey(root));
#else
    return static_cast<std::uintptr_t>(root);  // no registry here; the number stands for itself
#endif
}

std::unique_ptr<SystemServices> MakeNativeSystemServices() {
#ifdef _WIN32
    return std::make_unique<WindowsSystem>();
#else
    return std::make_unique<PosixSystem>();
#endif
}

}  // namespace kivo
