#pragma once
// Where the running program file is, as the system names it.

#include <optional>
#include <string>

#include "app/Failure.h"

namespace kivo {

// The folder of the running program, without a final separator ("/" for the root): on Linux the
// bytes of the link /proc/self/exe, whatever their encoding; on Windows the module's path in
// UTF-8, with backslashes. A Failure with the system's reason where it cannot be found; nothing
// on systems where it is not looked up here (the caller then asks its toolkit). Pinned by
// program_folder_windows_test and, through the toolkit, by QtToolkitBoxes in windows_test.
std::optional<Result<std::string>> RunningProgramFolder();

}  // namespace kivo
