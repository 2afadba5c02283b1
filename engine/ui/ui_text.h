#pragma once

#include "engine/text/font_library.h"
#include "engine/ui/graphic.h"

namespace engine {

// Rasterises UI text with our fonts (engine/text). The fonts are looked up on the first text
// drawn, so runs that draw nothing never touch them; with FontSetUp::InBackground their
// configuration is read from now, on another thread. A text that cannot be drawn (a missing
// font, bad UTF-8) is left out, with one log line per distinct failure.
UiTextRasterizer makeFontTextRasterizer(FontSetUp setUp = FontSetUp::AtFirstLookup);

} // namespace engine
