#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/draw_list.h"

namespace engine {

// Paints an icon into a square of `size` pixels: straight RGBA, rows from the bottom up.
// Symbols are white (grey where a detail should read darker) so that an image's colour tints
// them; the ball icons carry their own colours. Edges are anti-aliased, and pixels outside a
// shape keep the colour of its edge so that filtering shows no dark fringe.
void paintUiIcon(UiIcon icon, int size, std::vector<std::uint8_t>& rgba);

} // namespace engine
