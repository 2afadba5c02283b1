/*
 * Maps icons to their names and back through one table indexed by the enum's value.
 */
#include <array>

#include "engine/ui/draw_list.h"

namespace engine {

namespace {
// Names stand in enum order, and Music must stay the last enumerator because it sets the size. A
// name left out shifts those after it and leaves an empty last entry, with no compile error.
constexpr std::array<std::string_view, static_cast<std::size_t>(UiIcon::Music) + 1> kNames{
    "None", "Coin", "Gear", "Vibrate", "Shop", "Shield", "Instagram", "TikTok", "Check", "Lock",
    "Star", "Play", "Video", "Close", "Plus", "Restart", "Hand", "ArrowLeft", "ArrowRight", "Crown",
    "Flag", "Circle", "NotSaved", "Sound", "Music",
};
} // namespace

std::string_view uiIconName(UiIcon icon) {
    auto i = static_cast<std::size_t>(icon);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

bool uiIconFromName(std::string_view name, UiIcon& icon) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            icon = static_cast<UiIcon>(i);
            return true;
        }
    return false;
}

} // namespace engine
