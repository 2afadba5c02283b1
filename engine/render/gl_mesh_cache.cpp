/*
 * Turns meshes into vertex arrays and buffers when they are first drawn, and sends them again when
 * their version changes. On a miss, get gathers the vertices the triangles use, renumbers the
 * indices, picks their width and uploads. Both get and keep stamp an entry with the current frame
 * number, which endFrame advances and compares to find entries to let go. A pointer from get stays
 * good until its entry is evicted or the cache is destroyed.
 */
#include "engine/render/gl_mesh_cache.h"

#include "engine/render/gl_api.h"

#include "engine/mesh/mesh.h"
#include "engine/render/gl_buffers.h"

namespace engine {

void setGlVertexLayout() {
    auto attribute = [](GLuint slot, GLint count, GLenum type, bool normalized, std::size_t offset) {
        vertexAttribute(slot, count, type, normalized, sizeof(GlVertex), offset);
    };
    attribute(0, 3, GL_FLOAT, false, offsetof(GlVertex, position));
    attribute(1, 3, GL_FLOAT, false, offsetof(GlVertex, normal));
    attribute(2, 2, GL_FLOAT, false, offsetof(GlVertex, uv));
    attribute(3, 4, GL_UNSIGNED_BYTE, true, offsetof(GlVertex, color));
}

GlMeshCache::GlMeshCache(unsigned firstInstanceSlot, unsigned instanceSlots)
    : firstInstanceSlot_(firstInstanceSlot), instanceSlots_(instanceSlots) {}

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gpu] : meshes_) release(gpu);
}

void GlMeshCache::release(GlMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    gpu.vao = gpu.vbo = gpu.ibo = 0;
}

void GlMeshCache::keep(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    // An unknown mesh gets no entry, and the version is not compared: a change waits for the next
    // get.
    if (it != meshes_.end()) it->second.lastUsed = frame_;
}

const GlMesh* GlMeshCache::get(const Mesh& mesh) {
    if (mesh.vertexCount() == 0) return nullptr;
    GlMesh& gpu = meshes_[&mesh];
    gpu.lastUsed = frame_;
    // The vao test matters for a new entry, whose version 0 could match the mesh's own.
    if (gpu.vao && gpu.version == mesh.version()) return &gpu;
    ++uploads_;

    // Meshes without normals still shade: smooth normals from their triangles.
    const Mesh* source = &mesh;
    Mesh withNormals;
    if (mesh.normals().empty()) {
        // Normals are computed on a copy, since the caller's mesh is const.
        withNormals = mesh;
        withNormals.recalculateNormals();
        source = &withNormals;
    }
    const auto& positions = source->vertices();
    const auto& normals = source->normals();
    const auto& uvs = source->uvs();
    const auto& colors = source->colors();
    // Vertices numbered in the order the drawn triangles first use them; the others stay behind
    // (a road is drawn with a row of its mesh every unit, and most of its rows are never drawn).
    constexpr std::uint32_t kUnused = ~std::uint32_t{0};
    std::vector<std::uint32_t> renumbered(positions.size(), kUnused);
    std::vector<GlVertex> vertices;
    std::vector<std::uint32_t> indices;
    gpu.subMeshes.clear();
    for (std::size_t s = 0; s < source->subMeshCount(); ++s) {
        const auto& triangles = source->drawnTriangles(s);
        gpu.subMeshes.emplace_back(indices.size(), static_cast<int>(triangles.size()));
        for (std::uint32_t i : triangles) {
            if (renumbered[i] == kUnused) {
                // Triangles 5 2 9 and 2 5 7 send vertices 5, 2, 9, 7 and give indices 0 1 2 and 1
                // 0 3. The sub-meshes share the table, so a vertex used by two of them is sent
                // once.
                renumbered[i] = static_cast<std::uint32_t>(vertices.size());
                const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
                const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0);
                const Color32 c = i < colors.size() ? colors[i] : Color32{};
                const Vec3& p = positions[i];
                vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
            }
            indices.push_back(renumbered[i]);
        }
    }
    const bool narrow = vertices.size() <= 0x10000;
    gpu.indexType = narrow ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    gpu.indexSize = narrow ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    // Offsets were counted in indices until the width was known: index 300 becomes byte 600 with
    // 16-bit indices, 1200 with 32-bit.
    for (auto& [offset, count] : gpu.subMeshes) offset *= gpu.indexSize;
    std::vector<std::uint16_t> narrowIndices;
    if (narrow) narrowIndices.assign(indices.begin(), indices.end());
    const void* indexData = narrow ? static_cast<const void*>(narrowIndices.data()) : indices.data();

    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        setGlVertexLayout();
        // The slots are switched on without pointers, which GlMeshPass::pointInstances sets before
        // a draw. A divisor of 1 advances them once per instance.
        for (GLuint slot = firstInstanceSlot_; slot < firstInstanceSlot_ + instanceSlots_; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribDivisor(slot, 1);
        }
    } else {
        // The vertex array remembers its element buffer but not the array buffer binding, so that
        // one is bound again.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * gpu.indexSize), indexData,
                 GL_STATIC_DRAW);
    // Unbound so that a later element buffer binding cannot land in this vertex array.
    glBindVertexArray(0);
    gpu.version = mesh.version();
    return &gpu;
}

void GlMeshCache::endFrame(std::uint64_t evictAfterFrames) {
    ++frame_;
    uploads_ = 0;
    // With the default limit, a mesh last used in frame 10 survives the sweep at 180, being 170
    // frames old, and goes at 240.
    if (frame_ % 60 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > evictAfterFrames) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
