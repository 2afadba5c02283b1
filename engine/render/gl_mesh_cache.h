#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Mesh;

// The vertex every mesh and trail ribbon is drawn with: slots 0 to 3 of the world programs.
struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
static_assert(sizeof(GlVertex) == 36);

// Points slots 0 to 3 of the bound vertex array at GlVertex data in the bound array buffer.
void setGlVertexLayout();

// A mesh on the GPU: one vertex array, one vertex buffer, one index buffer for all sub-meshes.
// Only the vertices the drawn triangles use are sent, and the indices take 16 bits when the
// vertices they number fit.
struct GlMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<std::size_t, int>> subMeshes;  // byte offset and index count of each
    unsigned indexType = 0;                              // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    std::size_t indexSize = 0;                           // bytes
    std::uint64_t lastUsed = 0;
};

// Keeps the GPU copies of meshes, by mesh and version: a changed mesh is sent again, one not
// drawn for a while is let go. The vertex arrays also enable `instanceSlots` slots from
// `firstInstanceSlot` as per-instance inputs, for the renderer to point at its instance data.
class GlMeshCache {
public:
    GlMeshCache(unsigned firstInstanceSlot, unsigned instanceSlots);
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // The mesh ready to draw, or null when it has no vertices.
    const GlMesh* get(const Mesh& mesh);
    // Counts as a use without drawing, so that a mesh hidden for a while (under a screen that
    // covers the level) is not sent again when it shows.
    void keep(const Mesh& mesh);
    // Once a frame: counts frames and lets go of meshes unused for `evictAfterFrames`.
    void endFrame(std::uint64_t evictAfterFrames = 180);

    std::size_t size() const { return meshes_.size(); }
    int uploadsThisFrame() const { return uploads_; }

private:
    void release(GlMesh& mesh);

    unsigned firstInstanceSlot_;
    unsigned instanceSlots_;
    std::unordered_map<const Mesh*, GlMesh> meshes_;
    std::uint64_t frame_ = 0;
    int uploads_ = 0;
};

} // namespace engine
