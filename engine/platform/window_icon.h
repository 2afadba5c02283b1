#pragma once

#include <filesystem>

struct SDL_Window;

namespace engine {

// Gives the window the PNG at `path` as its icon. Without one (not there yet, not a PNG) the
// window keeps the desktop's default and the log says why in one line; answers whether it was set.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& path);

} // namespace engine
