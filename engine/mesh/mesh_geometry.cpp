/*
 * Collects vertices and triangles for a shape and turns them into a Mesh. Vertices must be added
 * before the triangles that use them, because triangle() reads their positions and normals to
 * reject or wind it. revolve() builds on both steps, placing rings with ringDirection(), and
 * build() comes last, as it moves the arrays out.
 */
#include "engine/mesh/mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

glm::vec3 ringDirection(int segment, int segments) {
    // The modulo maps `segments` to 0, as sin(2 pi) would not be exactly 0. Segment 6 of 24 is a
    // quarter turn and points along +x. `segments` must not be zero.
    double angle = glm::two_pi<double>() * double(segment % segments) / segments;
    return {float(std::sin(angle)), 0.0f, float(std::cos(angle))};
}

std::uint32_t MeshGeometry::vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return std::uint32_t(positions.size() - 1);
}

void MeshGeometry::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    glm::vec3 ab = positions[b] - positions[a];
    glm::vec3 ac = positions[c] - positions[a];
    glm::vec3 face = glm::cross(ab, ac);
    // The cross product grows with the square of the size, so it is compared with the longest
    // squared edge. Small but well-shaped triangles therefore pass at any usual scale.
    float longest = std::max({glm::dot(ab, ab), glm::dot(ac, ac),
                              glm::dot(positions[c] - positions[b], positions[c] - positions[b])});
    if (glm::length(face) <= 1e-7f * longest) return;
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) the cross product is (0, -1, 0); with
    // normals along +y the dot product is -3, so b and c are swapped.
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

Mesh MeshGeometry::build(std::string name) {
    Mesh mesh(std::move(name));
    mesh.setVertices(std::move(positions));
    mesh.setNormals(std::move(normals));
    mesh.setUVs(std::move(uvs));
    mesh.setTriangles(std::move(indices));
    return mesh;
}

void revolve(MeshGeometry& g, const std::vector<ProfilePoint>& profile, int segments) {
    const std::uint32_t first = std::uint32_t(g.positions.size());
    // One extra column repeats the first position with u = 1; without it the last strip would run
    // the texture backwards from near 1 to 0.
    const std::uint32_t columns = std::uint32_t(segments) + 1;
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            glm::vec3 direction = ringDirection(j, segments);
            glm::vec3 normal = glm::normalize(direction * p.normal.x + glm::vec3(0, p.normal.y, 0));
            g.vertex(direction * p.radius + glm::vec3(0, p.y, 0), normal,
                     {float(j) / float(segments), p.v});
        }
    }
    // Written as row + 1 < size because size - 1 would wrap round for an empty profile. A single
    // ring adds vertices but no triangles.
    for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
        for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
            std::uint32_t a = first + row * columns + j, b = a + 1, c = a + columns, d = c + 1;
            g.triangle(a, c, b);
            g.triangle(b, c, d);
        }
    }
}

} // namespace engine
