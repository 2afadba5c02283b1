/*
 * Turns the stored text of the window settings into checked values and back. load() treats empty
 * text as unset and logs text it cannot use, falling back to no size or to windowed. save() writes
 * the forms load() accepts but checks no bounds; WindowedRun clamps the sides before it saves.
 */
#include "engine/platform/window_settings.h"

#include <charconv>
#include <string>

#include "engine/core/printable.h"
#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"

namespace engine {

namespace {

std::optional<int> side(const PreferenceStore& store, const char* key) {
    const std::string text = store.getString(key);
    if (text.empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text: "720px" is refused for its tail, and "63" parses but
    // lies below kMinSide.
    if (ec == std::errc() && p == text.data() + text.size() && v >= WindowSettings::kMinSide &&
        v <= WindowSettings::kMaxSide)
        return v;
    Log::write(std::string("Setting ") + key + ": '" + printable(text) + "' is not a window side from " +
               std::to_string(WindowSettings::kMinSide) + " to " + std::to_string(WindowSettings::kMaxSide) +
               " pixels; the default size is used");
    return std::nullopt;
}

} // namespace

WindowSettings WindowSettings::load(const PreferenceStore& store) {
    WindowSettings s;
    s.width = side(store, kWidthKey);
    s.height = side(store, kHeightKey);
    // A size is both sides or none: half of one is no size the player chose.
    if (!s.width || !s.height) s.width.reset(), s.height.reset();
    const std::string full = store.getString(kFullscreenKey);
    if (full == "True") s.fullscreen = true;
    else if (!full.empty() && full != "False")
        Log::write(std::string("Setting ") + kFullscreenKey + ": '" + printable(full) +
                   "' is neither True nor False; the game opens in a window");
    return s;
}

void WindowSettings::save(PreferenceStore& store) const {
    // Without both sides the stored size keys are left as they were, not cleared.
    if (width && height) {
        store.setString(kWidthKey, std::to_string(*width));
        store.setString(kHeightKey, std::to_string(*height));
    }
    store.setString(kFullscreenKey, fullscreen ? "True" : "False");
}

} // namespace engine
