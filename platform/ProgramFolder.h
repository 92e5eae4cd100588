#pragma once
// Where the running program file is, as the system names it.

#include <optional>
#include <string>

namespace kivo {

// The folder of the running program, without a final separator ("/" for the root): on Linux the
// bytes of the link /proc/self/exe, whatever their encoding; on Windows the module's path in
// UTF-8, with backslashes. Nothing and the system's reason where it cannot be found, and nothing
// with an empty reason on systems where it is not looked up here (the caller then asks its toolkit).
std::optional<std::string> RunningProgramFolder(std::string& reason);

}  // namespace kivo
