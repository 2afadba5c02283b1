#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// What one draw asks of the mesh shaders: the renderer's reading of a material.
enum class SurfacePattern : std::uint8_t { None = 0, Stripes = 1, Checker = 2, Dots = 3, Panels = 4 };

struct Surface {
    Vec4 color{1.0f};
    Vec4 color2{0.0f, 0.0f, 0.0f, 1.0f};
    // x, y: repeats along u and v; z: line half-width, dot radius or seam width.
    Vec4 patternParams{8.0f, 8.0f, 0.1f, 0.0f};
    SurfacePattern pattern = SurfacePattern::None;
    float emission = 0.0f;  // 1: shows its own colour whatever the light
    float rim = 0.0f;       // a bright edge towards the light's colour
    bool lit = true;
    bool vertexColors = false;
    bool fog = true;
    bool transparent = false;
    bool additive = false;
    bool doubleSided = false;

    // The shader variant this surface needs.
    std::uint32_t programKey() const {
        return (lit ? 1u : 0u) | (vertexColors ? 2u : 0u) | (fog ? 4u : 0u) | (static_cast<std::uint32_t>(pattern) << 3);
    }
};

} // namespace engine
