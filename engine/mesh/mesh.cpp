/*
 * Stores triangle geometry and keeps its parts consistent: setters check their input before
 * storing it, so a refused call leaves the mesh as it was. Vertices come first, since attributes
 * and triangle indices are checked against their count, and that count can change only while
 * nothing depends on it. subMeshes_ and drawn_ always have the same length, at least one. Each
 * change to the geometry or bounds takes a new number from a process-wide counter, which tells a
 * renderer to upload again.
 */
#include "engine/mesh/mesh.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// The first number handed out is 1, so 0 never names a real state. The counter is atomic because
// meshes may be built on several threads.
std::uint64_t nextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

bool Bounds::contains(glm::vec3 point) const {
    // Points on the faces count as inside, so a default box contains exactly the origin.
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

Mesh::Mesh() : subMeshes_(1), drawn_(1), version_(nextVersion()) {}

Mesh::Mesh(std::string name) : Mesh() { name_ = std::move(name); }

Mesh::Mesh(const Mesh& other)
    : name_(other.name_), vertices_(other.vertices_), normals_(other.normals_), uvs_(other.uvs_),
      colors_(other.colors_), subMeshes_(other.subMeshes_), drawn_(other.drawn_), bounds_(other.bounds_),
      version_(nextVersion()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        // The copy is made in full before this mesh is touched, so running out of memory while
        // copying leaves it unchanged.
        Mesh copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : name_(std::move(other.name_)), vertices_(std::move(other.vertices_)),
      normals_(std::move(other.normals_)), uvs_(std::move(other.uvs_)),
      colors_(std::move(other.colors_)), subMeshes_(std::move(other.subMeshes_)),
      drawn_(std::move(other.drawn_)), bounds_(other.bounds_), version_(nextVersion()) {
    // Moving empties the other mesh's vectors, the sub-mesh list among them; clear gives it back
    // its one empty sub-mesh and a new version, so it can be filled again.
    other.clear();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        name_ = std::move(other.name_);
        vertices_ = std::move(other.vertices_);
        normals_ = std::move(other.normals_);
        uvs_ = std::move(other.uvs_);
        colors_ = std::move(other.colors_);
        subMeshes_ = std::move(other.subMeshes_);
        drawn_ = std::move(other.drawn_);
        bounds_ = other.bounds_;
        touch();
        other.clear();
    }
    return *this;
}

// Every method that alters geometry or bounds must end up here, or a renderer comparing versions
// goes on drawing the old data. The name does not count as content.
void Mesh::touch() { version_ = nextVersion(); }

// Leaves the name alone. Afterwards setVertices accepts any count, as nothing is left that could
// disagree with it.
void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    drawn_.assign(1, {});
    bounds_ = {};
    touch();
}

void Mesh::checkAttributeCount(std::size_t count, const char* what) const {
    // With 4 vertices, 0 or 4 entries pass; 0 removes the attribute.
    if (count != 0 && count != vertices_.size()) {
        throw std::invalid_argument(fmt::format(
            "Mesh '{}': {} {} given for {} vertices; give one per vertex or none", name_, count,
            what, vertices_.size()));
    }
}

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
    // With an unchanged count, the attributes and indices still fit and are kept, which lets a
    // mesh be deformed in place. Normals are kept as they were too; call recalculateNormals if the
    // shape needs new ones.
    if (vertices.size() != vertices_.size()) {
        auto refuse = [&](std::size_t count, const char* what) {
            if (count == 0) return;
            throw std::invalid_argument(fmt::format(
                "Mesh '{}': {} vertices given, but the mesh still has {} {}; clear() it before "
                "giving it a new vertex count",
                name_, vertices.size(), count, what));
        };
        refuse(normals_.size(), "normals");
        refuse(uvs_.size(), "texture coordinates");
        refuse(colors_.size(), "colours");
        for (const auto& indices : subMeshes_) refuse(indices.size(), "triangle indices");
        for (const auto& indices : drawn_) refuse(indices.size(), "drawn triangle indices");
    }
    vertices_ = std::move(vertices);
    // Also gives the mesh its new version, and replaces a box set earlier by setBounds.
    recalculateBounds();
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
    checkAttributeCount(normals.size(), "normals");
    normals_ = std::move(normals);
    touch();
}

void Mesh::setUVs(std::vector<glm::vec2> uvs) {
    checkAttributeCount(uvs.size(), "texture coordinates");
    uvs_ = std::move(uvs);
    touch();
}

void Mesh::setColors(std::vector<Color32> colors) {
    checkAttributeCount(colors.size(), "colours");
    colors_ = std::move(colors);
    touch();
}

void Mesh::setSubMeshCount(std::size_t count) {
    if (count == 0) {
        throw std::invalid_argument(fmt::format("Mesh '{}': needs at least one sub-mesh", name_));
    }
    subMeshes_.resize(count);
    // Resized along with subMeshes_, because both lists are indexed by the same sub-mesh number.
    drawn_.resize(count);
    touch();
}

const std::vector<std::uint32_t>& Mesh::triangles(std::size_t subMesh) const {
    if (subMesh >= subMeshes_.size()) {
        throw std::out_of_range(fmt::format("Mesh '{}': no sub-mesh {}; it has {}", name_, subMesh,
                                            subMeshes_.size()));
    }
    return subMeshes_[subMesh];
}

// Shared by both triangle setters, which index their lists unchecked after it. An empty list
// passes.
void Mesh::checkTriangles(const std::vector<std::uint32_t>& indices, std::size_t subMesh) const {
    if (subMesh >= subMeshes_.size()) {
        throw std::out_of_range(fmt::format("Mesh '{}': no sub-mesh {}; it has {}", name_, subMesh,
                                            subMeshes_.size()));
    }
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(fmt::format(
            "Mesh '{}': sub-mesh {} has {} triangle indices, which is not a multiple of 3", name_,
            subMesh, indices.size()));
    }
    // Finds the first bad index so that the message can give its place. With 4 vertices the
    // highest valid index is 3.
    auto beyond = std::find_if(indices.begin(), indices.end(),
                               [&](std::uint32_t index) { return index >= vertices_.size(); });
    if (beyond != indices.end()) {
        throw std::invalid_argument(fmt::format(
            "Mesh '{}': sub-mesh {} index {} (at position {}) is beyond its {} vertices", name_,
            subMesh, *beyond, beyond - indices.begin(), vertices_.size()));
    }
}

void Mesh::setTriangles(std::vector<std::uint32_t> indices, std::size_t subMesh) {
    checkTriangles(indices, subMesh);
    subMeshes_[subMesh] = std::move(indices);
    // The lighter list stood for the old triangles; left in place, it would still be drawn instead
    // of the new ones.
    drawn_[subMesh].clear();
    touch();
}

const std::vector<std::uint32_t>& Mesh::drawnTriangles(std::size_t subMesh) const {
    // triangles also checks the sub-mesh number, so this must come before drawn_ is indexed.
    const auto& all = triangles(subMesh);
    return drawn_[subMesh].empty() ? all : drawn_[subMesh];
}

void Mesh::setDrawnTriangles(std::vector<std::uint32_t> indices, std::size_t subMesh) {
    checkTriangles(indices, subMesh);
    // Only the indices are checked, not whether the list looks like the full one. An empty list
    // brings back triangles(subMesh).
    drawn_[subMesh] = std::move(indices);
    touch();
}

std::size_t Mesh::drawnTriangleCount() const {
    std::size_t count = 0;
    // Goes through drawnTriangles, so a sub-mesh without a lighter list counts with its full one.
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) count += drawnTriangles(s).size() / 3;
    return count;
}

std::size_t Mesh::triangleCount() const {
    std::size_t count = 0;
    for (const auto& indices : subMeshes_) count += indices.size() / 3;
    return count;
}

void Mesh::setBounds(const Bounds& bounds) {
    // Lasts until the next setVertices, recalculateBounds or clear.
    bounds_ = bounds;
    touch();
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starts from a vertex, not from zero, which would pull the origin into the box: x values
        // of 2 and 5 must give a minimum of 2.
        bounds_ = {vertices_[0], vertices_[0]};
        for (glm::vec3 v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v);
            bounds_.max = glm::max(bounds_.max, v);
        }
    }
    touch();
}

void Mesh::recalculateNormals() {
    std::vector<glm::vec3> sums(vertices_.size(), glm::vec3(0.0f));
    // Uses the full triangles, never the drawn ones, so a lighter list does not alter the shading.
    for (const auto& indices : subMeshes_) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The cross product's length is twice the area: larger faces weigh more.
            glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (glm::vec3& n : sums) {
        float length = glm::length(n);
        // A sum of zero length, from a vertex in no triangle, only flat ones or faces that cancel
        // out, would otherwise divide by zero and give NaN.
        n = length > 0.0f ? n / length : glm::vec3(0.0f);
    }
    // There is one sum per vertex, so the attribute count fits without a check.
    normals_ = std::move(sums);
    touch();
}

} // namespace engine
