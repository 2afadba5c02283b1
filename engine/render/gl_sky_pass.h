#pragma once

#include "engine/render/gl_program.h"

namespace engine {

// The sky: a dome of directions around the camera, pinned to the far plane and shaded only
// where nothing else was drawn.
class GlSkyPass {
public:
    GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;
    ~GlSkyPass();

    void draw(GlDrawState& state);

private:
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};

} // namespace engine
