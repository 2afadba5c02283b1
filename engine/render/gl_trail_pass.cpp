#include "engine/render/gl_trail_pass.h"

#include <epoxy/gl.h>

#include "engine/mesh/material.h"
#include "engine/render/gl_buffers.h"

namespace engine {

GlTrailPass::GlTrailPass(GlMeshPrograms& programs) : programs_(programs) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    setGlVertexLayout();
    glBindVertexArray(0);
}

GlTrailPass::~GlTrailPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void GlTrailPass::upload(const std::vector<GlVertex>& ribbons) {
    if (ribbons.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamArrayBuffer(ribbons.data(), ribbons.size() * sizeof(GlVertex), capacity_);
}

void GlTrailPass::draw(const DrawRun& run, GlDrawState& state) {
    if (run.count == 0) return;
    GlMeshPrograms::Variant& p = programs_.get(false, true, TextureKind::None);
    state.use(p.program);
    // No instance buffer here: the matrices' constant value is the identity.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttrib4f(GlMeshPass::kModelSlot + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f,
                         i == 3 ? 1.0f : 0.0f);
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttrib4f(GlMeshPass::kNormalSlot + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, 0.0f);
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform4f(p.emission, 0, 0, 0, 0);
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++state.drawCalls;
}

} // namespace engine
