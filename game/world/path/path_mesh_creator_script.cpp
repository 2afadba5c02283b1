/*
 * Turns the sampled path into a flat strip with two vertices per path point, one on either side.
 * CreateRoadMesh feeds the samples to buildRibbon, which passes the finished arrays to the base
 * class to store and to choose the drawn rows. It uses bezierPath and mesh unchecked, so it
 * belongs after the set-up in PathUpdated.
 */
#include "game/world/path/path_mesh_creator_script.h"

#include <cstdint>
#include <vector>

#include "engine/mesh/mesh.h"
#include "game/world/path/path_script.h"

void PathMeshCreatorScript::CreateRoadMesh() {
    const engine::VertexPath& path = bezierPath->vertexPath();
    buildRibbon(*mesh, path.points(), path.tangents(), path.isClosedLoop());
}

void PathMeshCreatorScript::buildRibbon(engine::Mesh& mesh, std::span<const engine::Vec3> points,
                                        std::span<const engine::Vec3> tangents, bool closedLoop) {
    const std::size_t n = points.size();
    std::vector<engine::Vec3> vertices(2 * n);
    std::vector<engine::Vec2> uvs(2 * n, engine::Vec2(COLOR_ATLAS_TEXTURE_U, COLOR_ATLAS_TEXTURE_V));
    std::vector<engine::Vec3> normals(2 * n, engine::kUp);
    // The test for zero keeps n - 1 from wrapping round in unsigned arithmetic when there are no
    // points.
    const std::size_t segments = n == 0 ? 0 : (closedLoop ? n : n - 1);
    std::vector<std::uint32_t> triangles(6 * segments);

    // With 4 points in a loop, k = 3 gives 6, 8, 7, 7, 8, 9, which the modulus turns into 6, 0, 7,
    // 7, 0, 1.
    const auto wrap = static_cast<std::uint32_t>(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const engine::Vec3 side = glm::cross(engine::kUp, tangents[k]);
        vertices[2 * k] = points[k] - side * PATH_WIDTH;
        vertices[2 * k + 1] = points[k] + side * PATH_WIDTH;
        if (k < segments) {
            // (2k, 2k+2, 2k+1) and (2k+1, 2k+2, 2k+3); a loop's last pair joins the first.
            static constexpr std::uint32_t offsets[] = {0, 2, 1, 1, 2, 3};
            for (std::size_t m = 0; m < 6; ++m)
                triangles[6 * k + m] = (static_cast<std::uint32_t>(2 * k) + offsets[m]) % wrap;
        }
    }

    replaceMeshContents(mesh, std::move(vertices), std::move(uvs), std::move(normals), std::move(triangles), points,
                        tangents, 2, closedLoop);
}
