#include "engine/render/gl_sky_pass.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/math.h"
#include "engine/render/gl_buffers.h"
#include "engine/render/shader_sources.h"

namespace engine {

GlSkyPass::GlSkyPass() {
    program_ = GlProgram("sky", std::string("#version 330 core\n") + shaders::kFrameBlock + shaders::kSkyVertex,
                         std::string("#version 330 core\n") + shaders::kFrameBlock + shaders::kSkyFragment);
    program_.bindBlock("Frame", kFrameBinding);
    // Elevations in degrees, dense around the horizon.
    const float rings[] = {-90, -40, -20, -12, -7, -4, -2, -1, 0, 1, 2, 4, 7, 12, 20, 30, 45, 60, 75, 90};
    constexpr int kSegments = 32;
    constexpr int kRings = static_cast<int>(sizeof(rings) / sizeof(rings[0]));
    std::vector<Vec3> vertices;
    std::vector<std::uint16_t> indices;
    for (float elevation : rings) {
        float e = glm::radians(elevation);
        for (int i = 0; i <= kSegments; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            vertices.emplace_back(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
        }
    }
    for (int r = 0; r + 1 < kRings; ++r)
        for (int i = 0; i < kSegments; ++i) {
            auto v = [&](int ring, int seg) { return static_cast<std::uint16_t>(ring * (kSegments + 1) + seg); };
            indices.insert(indices.end(), {v(r, i), v(r + 1, i), v(r + 1, i + 1), v(r, i), v(r + 1, i + 1), v(r, i + 1)});
        }
    indexCount_ = static_cast<int>(indices.size());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vec3)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    vertexAttribute(0, 3, GL_FLOAT, false, sizeof(Vec3), 0);
    glBindVertexArray(0);
}

GlSkyPass::~GlSkyPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void GlSkyPass::draw(GlDrawState& state) {
    state.use(program_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    ++state.drawCalls;
}

} // namespace engine
