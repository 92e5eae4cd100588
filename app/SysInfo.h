#pragma once
// The About box's System Info command: find the Windows system information tool through the
// registry and start it, or say that it is unavailable.

#include <string>

#include "app/Failure.h"
#include "app/SystemServices.h"
#include "app/Toolkit.h"

namespace kivo {

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// Reads one value as text into `value`: true when it was read, false (and `value` empty) when the
// key or value is missing or too large. A value of another type than text or number is read but
// leaves `value` as it was. A value with no data at all is no miss but a failure of the read.
// Pinned by GetKeyValueCases and GetKeyValue.* in sysinfo_test, over the real registry in
// native_system_windows_test.
Result<bool> GetKeyValue(SystemServices& system, RegistryRoot root, const std::string& keyPath,
                         const std::string& valueName, std::string& value);

// Starts the system information tool, or shows the one message if anything goes wrong.
void StartSysInfo(SystemServices& system, Toolkit& toolkit);

}  // namespace kivo
