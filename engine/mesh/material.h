#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

// Patterns the renderer draws itself, so that balls and props need no image files. Stripes,
// checker and dots are laid out in texture coordinates; panels follow the surface direction.
enum class TextureKind {
    None,
    Stripes, // bands across u: `scale` pairs of bands over u 0..1 (a beach ball's segments)
    Checker, // squares: `scale` pairs of squares over u and over v
    Dots,    // round dots of colour B on colour A, `scale` dots over u and over v
    Panels,  // a football's pattern: pentagons of colour B among hexagons of colour A around the
             // object's centre; `scale` 1 is the usual panel size, larger makes panels larger
};

struct ProceduralTexture {
    TextureKind kind = TextureKind::None;
    Color32 colorA{255, 255, 255, 255};
    Color32 colorB{0, 0, 0, 255};
    float scale = 1.0f;
};

// How a surface looks: plain data the renderer reads every frame, so a change shows at once.
// Several renderers may share one material.
struct Material {
    std::string name;
    // The surface colour; multiplies the texture and, when used, the vertex colours.
    Color32 color{255, 255, 255, 255};
    // Lit materials take the sun and the ambient light; unlit ones show their colour as it is.
    bool lit = true;
    bool useVertexColors = false;
    // Blended with what lies behind by the colour's alpha, drawn after the opaque surfaces.
    bool transparent = false;
    // Added after lighting; black adds nothing.
    Color32 emission{0, 0, 0, 255};
    ProceduralTexture texture;
    // Opaque surfaces draw by queue, then front to back. The ground takes 1: what stands on it
    // then hides it before it is shaded, which software GL feels most.
    int queue = 0;
};

} // namespace engine
