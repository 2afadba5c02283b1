/*
 * Streams ribbon vertices into one buffer and draws runs of them as triangle strips through the
 * shared mesh programs, with a fixed identity instance in place of per-object matrices. upload()
 * has to come before the draw() calls whose runs index into what it sent, and capacity_ carries
 * the buffer's size from one upload to the next.
 */
#include "engine/render/gl_trail_pass.h"

#include "engine/render/gl_api.h"

#include "engine/mesh/material.h"
#include "engine/render/gl_buffers.h"

namespace engine {

GlTrailPass::GlTrailPass(GlMeshPrograms& programs) : programs_(programs) {
    ribbon_.lit = false;
    ribbon_.useVertexColors = true;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    setGlVertexLayout();
    // Ribbons are made in world space: one copy, placed where it is.
    MeshInstance identity{};
    for (int i = 0; i < 4; ++i) identity.model[i][i] = 1.0f;
    for (int i = 0; i < 3; ++i) identity.normal[i][i] = 1.0f;
    glGenBuffers(1, &identity_);
    glBindBuffer(GL_ARRAY_BUFFER, identity_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(identity), &identity, GL_STATIC_DRAW);
    // A divisor of 1 advances these matrix columns per instance, not per vertex, so every vertex
    // of the single copy reads the same identity matrices.
    for (GLuint slot = GlMeshPass::kModelSlot; slot < GlMeshPass::kNormalSlot + 3; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    GlMeshPass::pointInstances();
    glBindVertexArray(0);
}

GlTrailPass::~GlTrailPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &identity_);
}

void GlTrailPass::upload(const std::vector<GlVertex>& ribbons) {
    if (ribbons.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamArrayBuffer(ribbons.data(), ribbons.size() * sizeof(GlVertex), capacity_);
}

void GlTrailPass::draw(const DrawRun& run, GlDrawState& state) {
    if (run.count == 0) return;
    programs_.bind(ribbon_, state);
    glBindVertexArray(vao_);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count), 1);
    ++state.drawCalls;
}

} // namespace engine
