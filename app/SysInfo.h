#pragma once
// The About box's System Info command: find the Windows system information tool through the
// registry and start it, or say that it is unavailable.

#include <string>

#include "SystemServices.h"
#include "Toolkit.h"

namespace kivo {

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// Reads one value as text into `value`; true when it was read. A value of another type than text
// or number leaves `value` as it was. Throws RegistryError for a value with no data.
bool GetKeyValue(SystemServices& system, RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                 std::string& value);

// Starts the system information tool, or shows the one message if anything goes wrong.
void StartSysInfo(SystemServices& system, Toolkit& toolkit);

}  // namespace kivo
