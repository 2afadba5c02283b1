#include "engine/render/gl_sky_pass.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/math.h"
#include "engine/render/gl_buffers.h"
#include "engine/render/render_list.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {

// The dome's rings, elevations in degrees, dense around the horizon.
constexpr float kRings[] = {-90, -40, -20, -12, -7, -4, -2, -1, 0, 1, 2, 4, 7, 12, 20, 30, 45, 60, 75, 90};
constexpr int kRingCount = static_cast<int>(sizeof(kRings) / sizeof(kRings[0]));
constexpr int kSegments = 32;
// Directions this far below the horizon (as a sine) take the bottom colour alone.
constexpr float kBottomFrom = 0.25f;
// The sun's glint on the sky around it, at its brightest.
constexpr float kSunGlint = 0.10f;

Vec3 domeVertex(float elevationDegrees, int segment) {
    float e = glm::radians(elevationDegrees);
    float a = glm::two_pi<float>() * static_cast<float>(segment) / kSegments;
    return Vec3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
}

} // namespace

std::optional<Vec3> GlSkyPass::flatColor(const FrameBlock& frame, float highestSine) {
    // The highest ring wholly in the bottom colour; the faces above it dip below it between its
    // vertices, to where a segment's chord runs.
    int ring = -1;
    while (ring + 1 < kRingCount && std::sin(glm::radians(kRings[ring + 1])) <= -kBottomFrom) ++ring;
    if (ring < 0) return std::nullopt;
    float e = glm::radians(kRings[ring]);
    float chordSine = std::sin(std::atan2(std::sin(e), std::cos(e) * std::cos(glm::pi<float>() / kSegments)));
    if (highestSine >= chordSine) return std::nullopt;
    // The sun's glint, as the sky's vertex shader adds it, at the rings below: under half a step
    // of 8-bit colour there, the whole view is the one colour.
    Vec3 toSun = -Vec3(frame.lightDir);
    float glint = 0.0f;
    for (int r = 0; r <= ring; ++r)
        for (int i = 0; i < kSegments; ++i) {
            float sun = std::max(glm::dot(domeVertex(kRings[r], i), toSun), 0.0f);
            float s2 = sun * sun, s4 = s2 * s2;
            glint = std::max(glint, s4 * s4 * kSunGlint);
        }
    Vec3 light = Vec3(frame.lightColor);
    if (glint * std::max({light.r, light.g, light.b}) * 255.0f >= 0.5f) return std::nullopt;
    return Vec3(frame.skyBottom);
}

void GlSkyPass::prepare() {
    if (program_.id()) return;
    program_ = GlProgram("sky",
                         shaderHeader("#define SKY_BOTTOM_FROM " + std::to_string(kBottomFrom) + "\n#define SUN_GLINT " +
                                      std::to_string(kSunGlint) + "\n") +
                             shaders::kFrameBlock + shaders::kSkyVertex,
                         shaderHeader() + shaders::kFrameBlock + shaders::kSkyFragment);
    program_.bindBlock("Frame", kFrameBinding);
}

GlSkyPass::GlSkyPass() {
    std::vector<Vec3> vertices;
    for (float elevation : kRings)
        for (int i = 0; i <= kSegments; ++i) vertices.push_back(domeVertex(elevation, i));
    std::vector<std::uint16_t> indices;
    for (int r = 0; r + 1 < kRingCount; ++r)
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
    prepare();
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
