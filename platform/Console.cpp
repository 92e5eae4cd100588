/*
 * Sends output that has no destination to the parent's console on Windows, and does nothing
 * elsewhere.
 */
#include "platform/Console.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace kivo {

#ifdef _WIN32

namespace {
bool Given(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
}  // namespace

void UseParentConsole() {
    // Noted before attaching, so that a stream already given a file or pipe is not reopened below.
    const bool output = Given(STD_OUTPUT_HANDLE), errors = Given(STD_ERROR_HANDLE);
    if (output && errors) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!output && std::freopen("CONOUT$", "w", stdout) == nullptr) return;
    if (!errors) std::freopen("CONOUT$", "w", stderr);
}

#else

void UseParentConsole() {}

#endif

}  // namespace kivo
