/*
 * Checks that an RGB picture is complete, puts its rows top-down if needed and hands it to
 * stb_image_write, logging either failure with the path.
 */
#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/log/log.h"

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, bool bottomUp) {
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // A 4 by 2 picture has a stride of 12 and needs at least 24 bytes; a longer buffer passes and
    // its tail is not written.
    if (width <= 0 || height <= 0 || rgb.size() < stride * static_cast<std::size_t>(height)) {
        Log::write("Cannot write screenshot " + path + ": no picture to write");
        return false;
    }
    const std::uint8_t* pixels = rgb.data();
    // Declared outside the branch because pixels may point into it until the write is done.
    std::vector<std::uint8_t> flipped;
    if (bottomUp) {
        flipped.resize(stride * static_cast<std::size_t>(height));
        // With a height of 3, output row 0 is copied from source row 2.
        for (int y = 0; y < height; ++y)
            std::memcpy(flipped.data() + stride * static_cast<std::size_t>(y),
                        rgb.data() + stride * static_cast<std::size_t>(height - 1 - y), stride);
        pixels = flipped.data();
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels, static_cast<int>(stride))) {
        Log::write("Cannot write screenshot " + path + ": the file cannot be written");
        return false;
    }
    return true;
}

} // namespace engine
