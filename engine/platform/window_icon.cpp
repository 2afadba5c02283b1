/*
 * Checks that the path names a regular file of at most 4 MiB, decodes it to RGBA and hands it to
 * SDL, returning false with a logged reason at the first step that fails.
 */
#include "engine/platform/window_icon.h"

#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/printable.h"
#include "engine/log/log.h"

namespace engine {

bool setWindowIcon(SDL_Window* window, const std::filesystem::path& path) {
    auto fail = [&](const std::string& why) {
        Log::write("No window icon from " + printable(path.string()) + ": " + why);
        return false;
    };
    std::error_code ec;
    // With an error code these calls do not throw: on an error is_regular_file answers false, and
    // file_size its largest value, which fails the size test.
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    // An icon is small; a huge file here is not one.
    if (std::filesystem::file_size(path, ec) > 4u * 1024 * 1024) return fail("larger than 4 MiB");
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("not a PNG it can read (") + stbi_failure_reason() + ")");
    // The surface borrows the pixels, four bytes each, so they must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        stbi_image_free(pixels);
        return fail(SDL_GetError());
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    stbi_image_free(pixels);
    return true;
}

} // namespace engine
