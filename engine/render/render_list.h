#pragma once

#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_mesh_cache.h"

namespace engine {

class BlobShadow;
class Camera;
class Component;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class SceneObject;
class TrailRenderer;
class World;

// std140 image of the Frame block every world program reads (shader_sources.h).
struct FrameBlock {
    Mat4 viewProj;
    Vec4 cameraPos;
    Vec4 cameraRight;
    Vec4 cameraUp;
    Vec4 cameraForward;
    Vec4 lightDir;
    Vec4 lightColor;
    Vec4 ambient;
    Vec4 ground;
    Vec4 fogColor;
    Vec4 fogRange;
    Vec4 skyTop;
    Vec4 skyHorizon;
    Vec4 skyBottom;
};

// One drawn copy of a mesh: its matrix and the one for its normals (columns, padded).
struct MeshInstance {
    Vec4 model[4];
    Vec4 normal[3];
};

// A particle or a blob shadow, as the sprite program reads it.
struct SpriteInstance {
    Vec4 a;  // centre, size
    Vec4 b;  // colour
    Vec4 c;  // rotation, shape (0 round, 1 square, 2 shadow), softness, additive
};

// Copies of one sub-mesh with one material, drawn in one call from `count` instances at
// `firstInstance` of the view's instances.
// `firstIndex` and `indexCount` pick a stretch of the sub-mesh's indices (0 and 0: all of them).
struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const Material* material = nullptr;
    bool mirrored = false;  // a mirroring scale turns the winding around
    std::uint32_t firstInstance = 0;
    std::uint32_t count = 0;
    float depth = 0.0f;     // of the nearest copy
};

// A run of the view's sprites or ribbon vertices.
struct DrawRun {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool additive = false;
};

// A transparent thing, drawn back to front: a mesh (an index into transparentMeshes), a
// particle system (into particleRuns) or a trail (into ribbonRuns).
struct TransparentItem {
    enum class Kind : std::uint8_t { Mesh, Particles, Trail };
    Kind kind = Kind::Mesh;
    std::uint32_t index = 0;
    float depth = 0.0f;
};

// What one camera draws, culled, batched and ordered; the GL passes only send it.
struct RenderView {
    FrameBlock frame{};
    float highestSine = 1.0f;                  // of the highest direction the view sees
    std::vector<MeshBatch> opaque;             // front to back
    std::vector<MeshBatch> transparentMeshes;  // one instance each
    std::vector<MeshInstance> instances;
    std::vector<SpriteInstance> sprites;       // the shadows first, then the particles
    std::uint32_t shadowCount = 0;
    std::vector<DrawRun> particleRuns;
    std::vector<GlVertex> ribbons;             // triangle strips, one run a trail
    std::vector<DrawRun> ribbonRuns;
    std::vector<TransparentItem> transparent;  // back to front
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int particles = 0;
};

// The sine of the elevation of the highest direction inside a view pyramid whose four edges run
// along `corners` (in order around it): 1 when it holds the zenith.
float highestSine(const Vec3 (&corners)[4]);

// The frame's draw list, built from the scene graph without touching GL: first what the world
// holds (collect), then, camera by camera, what that camera sees (buildView).
class RenderList {
public:
    // Gathers the cameras (by depth, hierarchy order among equals), the first light and look,
    // and every visible mesh, blob shadow, particle system and trail.
    void collect(World& world);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Canvases that name no camera belong to this one: the first UI camera in the hierarchy.
    const Camera* sceneUiCamera() const { return sceneUiCamera_; }

    // Every mesh collected with its material, once for each of its stretches and sub-meshes.
    template <typename F>
    void forEachDraw(F&& f) const {
        for (const MeshDraw& d : draws_) f(*d.mesh, *d.material);
    }

    // Culls, batches and orders what `camera` shows at this aspect ratio into view().
    void buildView(const Camera& camera, float aspect);
    const RenderView& view() const { return view_; }

    // Sub-meshes with more triangles than this (a road along the whole course) are culled in
    // stretches of about kChunkTriangles consecutive triangles, each with its own bounds.
    static constexpr std::size_t kChunkAbove = 4096;
    static constexpr std::size_t kChunkTriangles = 1024;

private:
    // A stretch of one sub-mesh (or all of it) to draw with one material.
    struct MeshDraw {
        const Mesh* mesh = nullptr;
        std::uint32_t subMesh = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        const Material* material = nullptr;
        std::uint64_t look = 0;  // lookKey(*material)
        Mat4 model{1.0f};
        Vec3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        bool mirrored = false;
    };
    struct Ordered {
        float depth;
        std::uint32_t index;
    };
    enum class Kind : std::uint8_t { Other, Camera, Shadow, Light, Settings, Mesh, Particles, Trail };
    // The stretches of a big mesh's sub-meshes, in the mesh's own space.
    struct Chunk {
        std::uint32_t subMesh, firstIndex, indexCount;
        Vec3 center;
        float radius;
    };
    struct MeshChunks {
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        std::vector<Chunk> chunks;
    };
    const MeshChunks& chunksOf(const Mesh& mesh);

    Kind kindOf(const Component& component);
    void visit(const SceneObject& object);
    void addMesh(const MeshRenderer& renderer);
    void setFrame(const Camera& camera, float aspect);
    void addInstance(const MeshDraw& draw);
    void addParticles(const ParticleSystem& system);
    void addRibbon(const TrailRenderer& trail, const Vec3& eye);
    struct SpriteLook {
        float shape;
        float softness;
    };
    SpriteLook particleLook(const std::string& material);

    std::vector<Camera*> cameras_;
    const Camera* sceneUiCamera_ = nullptr;
    const Light* light_ = nullptr;
    const RenderSettings* settings_ = nullptr;
    std::vector<MeshDraw> draws_;
    std::vector<const BlobShadow*> shadows_;
    std::vector<const ParticleSystem*> particleSystems_;
    std::vector<const TrailRenderer*> trails_;
    std::vector<Ordered> opaqueOrder_;
    std::unordered_map<std::type_index, Kind> kinds_;
    std::unordered_map<const Mesh*, MeshChunks> chunks_;
    std::uint64_t frame_ = 0;
    std::unordered_set<std::string> unknownLooks_;
    RenderView view_;
};

} // namespace engine
