/*
 * Compares the process owning the foreground window with this one; when no window is in front the
 * answer is false.
 */
#include "platform/Foreground.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kivo {

#ifdef _WIN32
bool AnotherProgramInFront() {
    const HWND front = GetForegroundWindow();
    if (front == nullptr) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process != GetCurrentProcessId();
}
#else
bool AnotherProgramInFront() { return false; }
#endif

}  // namespace kivo
