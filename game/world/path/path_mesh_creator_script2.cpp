/*
 * Sweeps a half circle of vertices along the path to form an open channel. For every path point,
 * buildChannel turns the sideways direction about the tangent in equal steps, places a vertex
 * opposite each result and joins it to the next row. The arrays then go to the base class, which
 * stores them and thins out the drawn rows.
 */
#include "game/world/path/path_mesh_creator_script2.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/mesh/mesh.h"
#include "engine/scene/scene_object.h"
#include "framework/helpers/helper.h"
#include "game/world/path/path_script.h"

void PathMeshCreatorScript2::CreateRoadMesh() {
    if (vertsPerRow < 2) return;  // refused by the component's check
    const engine::VertexPath& path = bezierPath->vertexPath();
    buildChannel(*mesh, path.points(), path.tangents(), path.times(), vertsPerRow, PATH_WIDTH);
}

engine::Vec3 PathMeshCreatorScript2::rotateVector(const engine::Vec3& direction, const engine::Vec3& axis,
                                                  float angle) {
    return engine::angleAxis(angle, axis) * direction;
}

void PathMeshCreatorScript2::buildChannel(engine::Mesh& mesh, std::span<const engine::Vec3> points,
                                          std::span<const engine::Vec3> tangents, std::span<const float> times,
                                          int vertsPerRow, float radius) {
    const std::size_t n = points.size();
    const auto perRow = static_cast<std::size_t>(vertsPerRow);
    std::vector<engine::Vec3> vertices(n * perRow);
    std::vector<engine::Vec3> normals(n * perRow);
    std::vector<engine::Vec2> uvs(n * perRow);
    std::vector<std::uint32_t> triangles;
    triangles.reserve(n > 1 ? (n - 1) * (perRow - 1) * 6 : 0);

    // Ten vertices leave nine gaps of 20 degrees, so the row begins at 0 and ends at 180, one rim
    // to the other. A single vertex would divide by zero here.
    const float step = 180.0f / static_cast<float>(vertsPerRow - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const engine::Vec3 side = glm::cross(engine::kUp, tangents[k]);
        for (std::size_t j = 0; j < perRow; ++j) {
            const std::size_t v = k * perRow + j;
            const engine::Vec3 r = rotateVector(side, tangents[k], step * static_cast<float>(j));
            if (logRadiusDirections) Helper::Log(fmt::format("radiusDirection({:.2f}, {:.2f}, {:.2f})", r.x, r.y, r.z));
            vertices[v] = points[k] - r * radius;
            normals[v] = -r;
            // A whole cross-section shares one texture coordinate, so the texture varies along the
            // path and not across it.
            uvs[v] = engine::Vec2(0.0f, times[k]);
            // The last row and the last vertex of a row start no quad. With 10 per row, vertex 0
            // gives (0, 10, 1) and (10, 11, 1).
            if (k + 1 < n && j + 1 < perRow) {
                const auto i = static_cast<std::uint32_t>(v);
                const auto p = static_cast<std::uint32_t>(perRow);
                triangles.insert(triangles.end(), {i, i + p, i + 1, i + p, i + p + 1, i + 1});
            }
        }
    }

    replaceMeshContents(mesh, std::move(vertices), std::move(uvs), std::move(normals), std::move(triangles), points,
                        tangents, perRow, false);
}
