#pragma once

#include <cstddef>
#include <vector>

#include "engine/mesh/material.h"
#include "engine/render/gl_mesh_pass.h"
#include "engine/render/render_list.h"

namespace engine {

// Trails: ribbons of coloured vertices facing the eye, drawn as one unlit vertex-coloured copy of
// a mesh, with the mesh programs and their vertex layout; the view's ribbons are sent once.
class GlTrailPass {
public:
    explicit GlTrailPass(GlMeshPrograms& programs);
    GlTrailPass(const GlTrailPass&) = delete;
    GlTrailPass& operator=(const GlTrailPass&) = delete;
    ~GlTrailPass();

    void upload(const std::vector<GlVertex>& ribbons);
    // One trail's run; blending is on and depth writes off.
    void draw(const DrawRun& run, GlDrawState& state);

private:
    GlMeshPrograms& programs_;
    Material ribbon_;  // white, unlit, coloured by its vertices
    unsigned vao_ = 0, vbo_ = 0, identity_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine
