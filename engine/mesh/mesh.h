#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(glm::vec3 point) const;
};

// Triangle geometry as plain data; the renderer uploads it and re-uploads when `version()` moves.
//
// Per-vertex attributes (normals, texture coordinates, colours) are either empty or exactly one
// per vertex. Triangles are index triples per sub-mesh; a sub-mesh is drawn with the material of
// the same number. Front faces wind clockwise seen from the front, so a triangle's face normal is
// normalize(cross(b - a, c - a)) in the left-handed world.
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a different mesh to the renderer: it gets a version of its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Removes every vertex, attribute and triangle; one empty sub-mesh remains.
    void clear();

    std::size_t vertexCount() const { return vertices_.size(); }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uvs() const { return uvs_; }
    const std::vector<Color32>& colors() const { return colors_; }

    // Changing the vertex count of a mesh that still has attributes or triangles throws
    // std::invalid_argument (they would no longer fit); clear() it first. Recomputes the bounds.
    void setVertices(std::vector<glm::vec3> vertices);
    // Each throws std::invalid_argument unless empty or one per vertex.
    void setNormals(std::vector<glm::vec3> normals);
    void setUVs(std::vector<glm::vec2> uvs);
    void setColors(std::vector<Color32> colors);

    std::size_t subMeshCount() const { return subMeshes_.size(); }
    // At least 1; new sub-meshes start empty, dropped ones lose their triangles.
    void setSubMeshCount(std::size_t count);
    const std::vector<std::uint32_t>& triangles(std::size_t subMesh = 0) const;
    // Throws std::invalid_argument for a count that is not a multiple of 3 or an index beyond the
    // vertices, std::out_of_range for a sub-mesh beyond subMeshCount().
    void setTriangles(std::vector<std::uint32_t> indices, std::size_t subMesh = 0);
    // Over all sub-meshes.
    std::size_t triangleCount() const;

    // A lighter triangle list over the same vertices that looks the same on screen (a path
    // sampled far finer than the eye needs); the renderer draws it in place of triangles(subMesh).
    // Empty, the default, draws triangles(subMesh); setTriangles on the sub-mesh empties it.
    // Throws as setTriangles does.
    const std::vector<std::uint32_t>& drawnTriangles(std::size_t subMesh = 0) const;
    void setDrawnTriangles(std::vector<std::uint32_t> indices, std::size_t subMesh = 0);
    std::size_t drawnTriangleCount() const;

    // The box around the vertices; kept current by setVertices. setBounds overrides it (for
    // geometry a shader moves), recalculateBounds puts back the box around the vertices.
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& bounds);
    void recalculateBounds();

    // Smooth normals from the triangles: each vertex gets the area-weighted mean of the faces it
    // belongs to. Vertices split along a seam stay split; vertices in no triangle get (0, 0, 0).
    void recalculateNormals();

    // Changes whenever the content changes. Versions are unique across all meshes of the process,
    // so a renderer cache keyed on (mesh, version) cannot be fooled by a recycled address.
    std::uint64_t version() const { return version_; }

private:
    void touch();
    void checkAttributeCount(std::size_t count, const char* what) const;
    void checkTriangles(const std::vector<std::uint32_t>& indices, std::size_t subMesh) const;

    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<Color32> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    std::vector<std::vector<std::uint32_t>> drawn_;  // one a sub-mesh, mostly empty
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

} // namespace engine
