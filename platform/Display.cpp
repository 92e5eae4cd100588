#include "Display.h"

#include <cstdlib>

namespace kivo {

const char* MissingDisplayMessage() {
#if defined(__unix__) && !defined(__APPLE__)
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return "KIVO needs a display: none is set (DISPLAY, WAYLAND_DISPLAY); try xvfb-run for a virtual one.";
#endif
    return nullptr;
}

}  // namespace kivo
