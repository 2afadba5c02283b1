#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes 8-bit RGB pixels as a PNG. `rows` are bottom-up (as OpenGL reads them) when
// `bottomUp` is true. Returns false with a log line naming the file on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, bool bottomUp);

} // namespace engine
