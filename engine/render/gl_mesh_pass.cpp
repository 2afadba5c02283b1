/*
 * Draws batches of instanced meshes, choosing a shader by the material's pattern. A view's
 * instances must be uploaded before its batches are drawn, since batches name their instances by
 * position in that buffer. For each batch, draw fetches the mesh from the cache, binds the
 * material's program and uniforms, points the instance slots at the shared buffer and issues one
 * call. The GlDrawState passed along remembers what is bound and counts the calls.
 */
#include "engine/render/gl_mesh_pass.h"

#include "engine/render/gl_api.h"

#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/mesh/material.h"
#include "engine/render/gl_buffers.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {

// The fragment stage (PATTERN in the shader) that draws a pattern: stripes are a checker without
// its bands along v.
int stageOf(TextureKind kind) {
    switch (kind) {
    case TextureKind::None: return 0;
    case TextureKind::Stripes:
    case TextureKind::Checker: return 1;
    case TextureKind::Dots: return 2;
    case TextureKind::Panels: return 3;
    }
    return 0;
}

} // namespace

// Where stages cannot be linked apart this holds just the source, and each pattern's pipeline
// links its own program from it.
GlMeshPrograms::GlMeshPrograms()
    : vertex_(GlProgram::separable("mesh vertex", GlStage::Vertex,
                                   shaderHeader() + shaders::kFrameBlock + shaders::kMeshVertex)) {}

std::size_t GlMeshPrograms::size() const {
    std::size_t n = 0;
    for (const auto& p : patterns_) n += p ? 1 : 0;
    return n;
}

GlMeshPrograms::Pattern& GlMeshPrograms::pattern(int stage) {
    std::unique_ptr<Pattern>& slot = patterns_.at(static_cast<std::size_t>(stage));
    if (!slot) {
        std::string source = shaderHeader("#define PATTERN " + std::to_string(stage) + "\n") + shaders::kFrameBlock +
                             shaders::kMeshFragment;
        // Filled in a local and stored last: if a shader fails to build and throws, the slot stays
        // empty and no half-built pattern is found later.
        auto p = std::make_unique<Pattern>();
        p->fragment = GlProgram::separable("mesh pattern " + std::to_string(stage), GlStage::Fragment, source);
        p->pipeline = GlPipeline(vertex_, p->fragment);
        p->pipeline.bindBlock("Frame", kFrameBinding);
        p->color = p->pipeline.uniform("uColor");
        p->emission = p->pipeline.uniform("uEmission");
        p->lit = p->pipeline.uniform("uLit");
        p->vertexColor = p->pipeline.uniform("uVertexColor");
        p->finish = p->pipeline.uniform("uFinish");
        p->colorA = p->pipeline.uniform("uColorA");
        p->colorB = p->pipeline.uniform("uColorB");
        p->scale = p->pipeline.uniform("uScale");
        slot = std::move(p);
    }
    return *slot;
}

void GlMeshPrograms::prepare(TextureKind kind) { pattern(stageOf(kind)); }

void GlMeshPrograms::bind(const Material& m, GlDrawState& state) {
    const int stage = stageOf(m.texture.kind);
    Pattern& p = pattern(stage);
    // Comes before the uniforms, because a program linked whole must be in use to take them.
    state.use(p.pipeline);
    setUniform(p.color, m.color.toVec4());
    setUniform(p.emission, m.emission.toVec4());
    setUniform(p.lit, m.lit ? 1.0f : 0.0f);
    setUniform(p.vertexColor, m.useVertexColors ? 1.0f : 0.0f);
    setUniform(p.finish, stage == 0 ? 1.0f : 0.0f);
    if (stage != 0) {
        // At scale 4 stripes pass (4, 0) and a checker (4, 4), so one fragment stage serves both.
        const float across = m.texture.kind == TextureKind::Stripes ? 0.0f : m.texture.scale;
        setUniform(p.colorA, m.texture.colorA.toVec4());
        setUniform(p.colorB, m.texture.colorB.toVec4());
        setUniform(p.scale, m.texture.scale, across);
    }
}

GlMeshPass::GlMeshPass(GlMeshPrograms& programs) : programs_(programs) { glGenBuffers(1, &instanceVbo_); }

GlMeshPass::~GlMeshPass() { glDeleteBuffers(1, &instanceVbo_); }

void GlMeshPass::upload(const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    streamArrayBuffer(instances.data(), instances.size() * sizeof(MeshInstance), capacity_);
}

void GlMeshPass::pointInstances(std::uint32_t first) {
    const std::size_t base = first * sizeof(MeshInstance);
    // A matrix input takes one slot per column: the model fills 7 to 10, the normal matrix 11 to
    // 13. Normal columns are spaced as Vec4, but three floats of each are read.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModelSlot + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + i * sizeof(Vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kNormalSlot + i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, normal) + i * sizeof(Vec4)));
}

void GlMeshPass::drawOpaque(const std::vector<MeshBatch>& batches, GlDrawState& state) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const MeshBatch& b : batches) draw(b, state);
}

void GlMeshPass::draw(const MeshBatch& b, GlDrawState& state) {
    const GlMesh* gpu = cache_.get(*b.mesh);
    // Skips an empty mesh, a sub-mesh it does not have, or one without indices; drawCalls does not
    // count these.
    if (!gpu || b.subMesh >= gpu->subMeshes.size() || gpu->subMeshes[b.subMesh].second == 0) return;
    programs_.bind(*b.material, state);
    // A mirroring transform reverses the winding on screen, so the front face flips with it and
    // culling still removes the back.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(gpu->vao);
    // glVertexAttribPointer records the array buffer bound at the time, and an upload in the cache
    // may have left another one bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const bool base = glCapabilities().baseInstance;
    pointInstances(base ? 0 : b.firstInstance);
    const auto& [offset, indices] = gpu->subMeshes[b.subMesh];
    // An indexCount of 0 asks for the whole sub-mesh.
    GLsizei count = b.indexCount ? static_cast<GLsizei>(b.indexCount) : indices;
    // With 16-bit indices, a sub-mesh at byte 600 and a firstIndex of 30 start at byte 660.
    std::size_t start = offset + static_cast<std::size_t>(b.firstIndex) * gpu->indexSize;
    drawElementsInstanced(count, gpu->indexType, start, b.count, base ? b.firstInstance : 0);
    ++state.drawCalls;
}

} // namespace engine
