#include "engine/render/gl_sprite_pass.h"

#include "engine/render/gl_api.h"

#include <string>

#include "engine/render/gl_buffers.h"
#include "engine/render/shader_sources.h"

namespace engine {

GlSpritePass::GlSpritePass() {
    program_ = GlProgram("sprite", shaderHeader() + shaders::kFrameBlock + shaders::kSpriteVertex,
                         shaderHeader() + shaders::kFrameBlock + shaders::kSpriteFragment);
    program_.bindBlock("Frame", kFrameBinding);
    flat_ = program_.uniform("uFlat");
    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    vertexAttribute(0, 3, GL_FLOAT, false, 3 * sizeof(float), 0);
    glGenBuffers(1, &instances_);
    pointInstances(0);
    for (GLuint i = 0; i < 3; ++i) glVertexAttribDivisor(4 + i, 1);
    glBindVertexArray(0);
}

void GlSpritePass::pointInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint i = 0; i < 3; ++i)
        vertexAttribute(4 + i, 4, GL_FLOAT, false, sizeof(SpriteInstance), first * sizeof(SpriteInstance) + i * sizeof(Vec4));
}

GlSpritePass::~GlSpritePass() {
    glDeleteBuffers(1, &quad_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
}

void GlSpritePass::upload(const std::vector<SpriteInstance>& sprites) {
    if (sprites.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    streamArrayBuffer(sprites.data(), sprites.size() * sizeof(SpriteInstance), capacity_);
}

void GlSpritePass::draw(std::uint32_t first, std::uint32_t count, bool ground, GlDrawState& state) {
    state.use(program_);
    // Shadows lie on the ground they darken, so they are pulled towards the eye. Particles take
    // the same offset, which is nothing on a square facing the eye; software GL then sets up
    // both with one routine.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glUniform1i(flat_, ground ? 1 : 0);
    glBindVertexArray(vao_);
    // The instances' pointers stay put where base instances exist (see GlMeshPass::pointInstances).
    const bool base = glCapabilities().baseInstance;
    if (!base) pointInstances(first);
    drawArraysInstanced(GL_TRIANGLE_STRIP, 4, count, base ? first : 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++state.drawCalls;
}

void GlSpritePass::drawShadows(std::uint32_t count, GlDrawState& state) {
    if (count == 0) return;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // As the transparent surfaces blend: the frame stays opaque, and one draw state serves both.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    draw(0, count, true, state);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlSpritePass::drawParticles(const DrawRun& run, GlDrawState& state) {
    if (run.count == 0) return;
    if (run.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_CULL_FACE);
    draw(run.first, run.count, false, state);
}

} // namespace engine
