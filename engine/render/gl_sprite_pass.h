#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/render_list.h"

namespace engine {

// Blob shadows and particles: instanced quads from the view's sprites, sent once a view.
class GlSpritePass {
public:
    GlSpritePass();
    GlSpritePass(const GlSpritePass&) = delete;
    GlSpritePass& operator=(const GlSpritePass&) = delete;
    ~GlSpritePass();

    void upload(const std::vector<SpriteInstance>& sprites);
    // The first `count` sprites, flat on the ground, blended over the opaque surfaces without
    // writing depth.
    void drawShadows(std::uint32_t count, GlDrawState& state);
    // One particle system's run, facing the camera; blending is on and depth writes off.
    void drawParticles(const DrawRun& run, GlDrawState& state);

private:
    void draw(std::uint32_t first, std::uint32_t count, bool ground, GlDrawState& state);
    // The instance attributes of the bound vertex array, from sprite `first` on.
    void pointInstances(std::uint32_t first);

    GlProgram program_;
    int flat_ = -1;
    unsigned vao_ = 0, quad_ = 0, instances_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine
