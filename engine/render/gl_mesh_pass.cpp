#include "engine/render/gl_mesh_pass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/mesh/material.h"
#include "engine/render/gl_buffers.h"
#include "engine/render/shader_sources.h"

namespace engine {

GlMeshPrograms::Variant& GlMeshPrograms::get(bool lit, bool vertexColors, TextureKind kind) {
    std::uint32_t key = (lit ? 1u : 0u) | (vertexColors ? 2u : 0u) | (static_cast<std::uint32_t>(kind) << 2);
    auto it = variants_.find(key);
    if (it != variants_.end()) return it->second;
    std::string defines = "#version 330 core\n";
    defines += "#define LIT " + std::to_string(lit ? 1 : 0) + "\n";
    defines += "#define VERTEX_COLOR " + std::to_string(vertexColors ? 1 : 0) + "\n";
    defines += "#define PATTERN " + std::to_string(static_cast<int>(kind)) + "\n";
    defines += shaders::kFrameBlock;
    Variant v;
    v.program = GlProgram("mesh " + std::to_string(key), defines + shaders::kMeshVertex, defines + shaders::kMeshFragment);
    v.program.bindBlock("Frame", kFrameBinding);
    v.color = v.program.uniform("uColor");
    v.colorA = v.program.uniform("uColorA");
    v.colorB = v.program.uniform("uColorB");
    v.emission = v.program.uniform("uEmission");
    v.scale = v.program.uniform("uScale");
    return variants_.emplace(key, std::move(v)).first->second;
}

GlMeshPass::GlMeshPass(GlMeshPrograms& programs) : programs_(programs) { glGenBuffers(1, &instanceVbo_); }

GlMeshPass::~GlMeshPass() { glDeleteBuffers(1, &instanceVbo_); }

void GlMeshPass::upload(const std::vector<MeshInstance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    streamArrayBuffer(instances.data(), instances.size() * sizeof(MeshInstance), capacity_);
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
    if (!gpu || b.subMesh >= gpu->subMeshes.size() || gpu->subMeshes[b.subMesh].second == 0) return;
    const Material& m = *b.material;
    TextureKind kind = m.texture.kind;
    GlMeshPrograms::Variant& p = programs_.get(m.lit, m.useVertexColors, kind);
    state.use(p.program);
    glUniform4fv(p.color, 1, glm::value_ptr(m.color.toVec4()));
    if (kind != TextureKind::None) {
        glUniform4fv(p.colorA, 1, glm::value_ptr(m.texture.colorA.toVec4()));
        glUniform4fv(p.colorB, 1, glm::value_ptr(m.texture.colorB.toVec4()));
        glUniform1f(p.scale, m.texture.scale);
    }
    glUniform4fv(p.emission, 1, glm::value_ptr(m.emission.toVec4()));
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(MeshInstance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModelSlot + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + i * sizeof(Vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kNormalSlot + i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, normal) + i * sizeof(Vec4)));
    const auto& [offset, indices] = gpu->subMeshes[b.subMesh];
    GLsizei count = b.indexCount ? static_cast<GLsizei>(b.indexCount) : indices;
    std::size_t start = offset + static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t);
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(start),
                            static_cast<GLsizei>(b.count));
    ++state.drawCalls;
}

} // namespace engine
