#include "app/SysInfo.h"

#include <array>

namespace kivo {

namespace {
constexpr std::uint32_t kBufferSize = 1024;
}  // namespace

Result<bool> GetKeyValue(SystemServices& system, RegistryRoot root, const std::string& keyPath,
                         const std::string& valueName, std::string& value) {
    SystemServices::Key key{};
    // Read access only: the tool's path is only read, and ordinary users may not open this key for writing.
    if (system.OpenKey(root, keyPath, kKeyRead, key) != kRegSuccess) {
        value.clear();
        return false;
    }
    struct CloseOnExit {
        SystemServices& system;
        SystemServices::Key key;
        ~CloseOnExit() { system.CloseKey(key); }
    } closer{system, key};

    std::array<unsigned char, kBufferSize> buffer{};
    std::uint32_t type = 0, size = kBufferSize;
    if (system.QueryValue(key, valueName, type, buffer.data(), size) != kRegSuccess || size > kBufferSize) {
        value.clear();
        return false;
    }
    if (size == 0) return Failure{{}, "the registry value " + valueName + " holds no data"};

    std::string bytes(buffer.begin(), buffer.begin() + size);
    if (bytes.back() == '\0') bytes.pop_back();
    if (type == kRegSz) {
        value = bytes;
    } else if (type == kRegDword) {
        std::uint32_t number = 0;
        for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
            number |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        value = std::to_string(static_cast<std::int32_t>(number));
    }
    return true;
}

// Whatever went wrong, a failed read or anything the system threw included, the user is told the
// same; a failed read ends the search.
void StartSysInfo(SystemServices& system, Toolkit& toolkit) {
    try {
        std::string path;
        const Result<bool> tool =
            GetKeyValue(system, RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path);
        bool found = tool.Ok() && tool.Value();
        if (tool.Ok() && !found) {
            const Result<bool> folder = GetKeyValue(system, RegistryRoot::LocalMachine,
                                                    "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path);
            if (folder.Ok() && folder.Value() && system.IsOrdinaryFile(path + "\\MSINFO32.EXE")) {
                path += "\\MSINFO32.EXE";
                found = true;
            }
        }
        if (found && system.StartProgram(path)) return;
    } catch (const std::exception&) {
        // Told below, as every other failure is.
    }
    toolkit.MsgBox(kSysInfoUnavailable);
}

}  // namespace kivo
