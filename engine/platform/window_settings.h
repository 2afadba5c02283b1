#pragma once

#include <optional>

namespace engine {

class PreferenceStore;

// The window as the player left it, kept in the preferences under keys of its own so a start
// opens it the same way. The text forms are the settings store's ("720", "True").
struct WindowSettings {
    static constexpr const char* kWidthKey = "window_width";
    static constexpr const char* kHeightKey = "window_height";
    static constexpr const char* kFullscreenKey = "window_fullscreen";
    // The bounds the command line's --window takes, so no saved size can be stranger.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;

    std::optional<int> width, height;  // the windowed size; unset until a window was closed once
    bool fullscreen = false;

    // What the store holds; a value that is not one (a size out of bounds, a bool that is not
    // True or False) is left out with a log line naming its key.
    static WindowSettings load(const PreferenceStore& store);
    // Writes the fullscreen state, and the windowed size when there is one.
    void save(PreferenceStore& store) const;
};

} // namespace engine
