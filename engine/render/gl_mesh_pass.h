#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_list.h"

namespace engine {

class Material;
enum class TextureKind;

// The mesh programs: one vertex stage for every mesh and trail, and a fragment stage per pattern,
// built the first time a material asks for it.
class GlMeshPrograms {
public:
    GlMeshPrograms();
    // Builds the fragment stage for a pattern if it is not built yet.
    void prepare(TextureKind kind);
    // Binds what draws `material` and sets its colours.
    void bind(const Material& material, GlDrawState& state);
    // Fragment stages built so far.
    std::size_t size() const;

private:
    struct Pattern {
        GlProgram fragment;
        GlPipeline pipeline;
        GlUniform color, emission, lit, vertexColor, finish, colorA, colorB, scale;
    };
    static constexpr std::size_t kPatterns = 4;  // none, bands, dots, panels
    GlProgram vertex_;
    std::array<std::unique_ptr<Pattern>, kPatterns> patterns_;
    Pattern& pattern(int stage);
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
    // Points the bound vertex array's instance slots at the MeshInstances of the bound array
    // buffer, from instance `first` on. Where the context has base instances draws pick their
    // first instance by it, with `first` 0: software GL builds its vertex code per layout, and
    // moved pointers can change the layout it sees.
    static void pointInstances(std::uint32_t first = 0);

private:
    GlMeshPrograms& programs_;
    GlMeshCache cache_{kModelSlot, 7};
    unsigned instanceVbo_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine
