#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"

namespace engine {

struct FrameBlock;

// The sky: a dome of directions around the camera, pinned to the far plane and shaded only
// where nothing else was drawn.
class GlSkyPass {
public:
    GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;
    ~GlSkyPass();

    // Builds the program, the first time a view shows the dome: the game's views look down past
    // its gradient and never draw it.
    void prepare();
    bool built() const { return program_.id() != 0; }
    void draw(GlDrawState& state);

    // The one colour the dome shows to a view that sees nothing higher than `highestSine` (the
    // sine of its highest direction's elevation), or nothing if it shows a gradient there.
    static std::optional<Vec3> flatColor(const FrameBlock& frame, float highestSine);

private:
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};

} // namespace engine
