#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh/mesh.h"

namespace engine {

// Vertices and triangles while a shape is being put together: the mesh builders use it, and so
// can anyone who makes shapes of their own.
struct MeshGeometry {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    // Winds the triangle to face the way its vertex normals point, so no builder has to get the
    // order right by hand; drops triangles without area (at poles and tips).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // One sub-mesh; the geometry is moved out.
    Mesh build(std::string name);
};

// Column `segment` of `segments` round +y as a unit direction in the xz plane, starting at +z;
// the seam column (`segment` == `segments`) repeats the first exactly, so a shape closes
// without a crack.
glm::vec3 ringDirection(int segment, int segments);

// One ring of a surface of revolution about +y.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outwards from the axis, up)
    float v;
};

// Turns the rings about +y in `segments` steps (see ringDirection), u running once round;
// consecutive rings are joined.
void revolve(MeshGeometry& geometry, const std::vector<ProfilePoint>& profile, int segments);

} // namespace engine
