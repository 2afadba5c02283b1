#pragma once

#include <cstdlib>

namespace testsupport {

// Rendering tests need an X server; scripts/test starts Xvfb and sets DISPLAY.
inline bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace testsupport
