#pragma once
// What the System Info command needs of the system: the registry, a file test and starting a
// program, behind an interface of standard types so the command runs over a scripted registry.

#include <cstdint>
#include <string>

namespace kivo {

enum class RegistryRoot : std::uint32_t { LocalMachine = 0x80000002 };

inline constexpr std::uint32_t kKeyRead = 0x20019;  // query values, enumerate sub keys, notify, read control
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr long kRegSuccess = 0;
inline constexpr long kRegNotFound = 2;
inline constexpr long kRegMoreData = 234;

class SystemServices {
public:
    using Key = std::uintptr_t;
    virtual ~SystemServices() = default;

    // As the Windows registry calls do: zero on success, else an error code. QueryValue copies at
    // most `size` bytes and reports the value's real size; a larger value gives kRegMoreData.
    virtual long OpenKey(RegistryRoot root, const std::string& path, std::uint32_t access, Key& key) = 0;
    virtual long QueryValue(Key key, const std::string& name, std::uint32_t& type, unsigned char* data,
                            std::uint32_t& size) = 0;
    virtual void CloseKey(Key key) = 0;

    // An existing ordinary file: a folder, a hidden or a system file does not count.
    virtual bool IsOrdinaryFile(const std::string& path) = 0;
    // Starts the program at path in a normal window without waiting for it; false if nothing started.
    virtual bool StartProgram(const std::string& path) = 0;
};

}  // namespace kivo
