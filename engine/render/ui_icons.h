#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/draw_list.h"

namespace engine {

// Paints an icon into a square of `size` pixels: straight RGBA, rows from the bottom up.
// Symbols are white (grey where a detail should read darker) so that an image's colour tints
// them. Edges are anti-aliased. The game's own pictures are UiIconArt (engine/ui/icon_painter.h).
void paintUiIcon(UiIcon icon, int size, std::vector<std::uint8_t>& rgba);

} // namespace engine
