#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_list.h"

namespace engine {

enum class TextureKind;

// The mesh programs, one per variant (lit or not, vertex colours or not, pattern), each
// compiled the first time a material asks for it.
class GlMeshPrograms {
public:
    struct Variant {
        GlProgram program;
        int color = -1, colorA = -1, colorB = -1, emission = -1, scale = -1;
    };
    Variant& get(bool lit, bool vertexColors, TextureKind kind);
    std::size_t size() const { return variants_.size(); }

private:
    std::unordered_map<std::uint32_t, Variant> variants_;
};

// Meshes: the view's instances sent once, then one instanced call per batch.
class GlMeshPass {
public:
    explicit GlMeshPass(GlMeshPrograms& programs);
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;
    ~GlMeshPass();

    void upload(const std::vector<MeshInstance>& instances);
    // Opaque batches in their order, writing depth, back faces culled.
    void drawOpaque(const std::vector<MeshBatch>& batches, GlDrawState& state);
    // One batch; blending and depth state are the caller's.
    void draw(const MeshBatch& batch, GlDrawState& state);

    GlMeshCache& cache() { return cache_; }

    // Where the per-instance matrices of meshes enter the vertex shader (see GlProgram).
    static constexpr unsigned kModelSlot = 7;
    static constexpr unsigned kNormalSlot = 11;

private:
    GlMeshPrograms& programs_;
    GlMeshCache cache_{kModelSlot, 7};
    unsigned instanceVbo_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine
