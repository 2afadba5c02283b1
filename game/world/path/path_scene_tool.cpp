/*
 * Prepares the scene objects that show a path mesh and reduces the mesh to the rows worth drawing.
 * PathUpdated makes the holder, its components and the mesh, sets the material, then lets the
 * derived tool build the geometry. The tool returns its arrays through replaceMeshContents, which
 * stores them in full; drawnRows then picks path points and rowTriangles joins their rows into a
 * shorter index list over the same vertices.
 */
#include "game/world/path/path_scene_tool.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/world/path/path_script.h"

void PathSceneTool::start() {
    if (!bezierPath) bezierPath = world().findComponent<PathScript>();
    PathUpdated();
}

// The order matters: AssignMaterials uses the renderer and CreateRoadMesh the mesh, and both are
// set up by AssignMeshComponents.
void PathSceneTool::PathUpdated() {
    if (!bezierPath) return;
    AssignMeshComponents();
    AssignMaterials();
    CreateRoadMesh();
}

void PathSceneTool::AssignMeshComponents() {
    if (!meshHolder) {
        engine::Transform* parent = holderPlace_ == HolderPlace::UnderTool ? &transform() : nullptr;
        meshHolder = &world().createObject("PathMeshHolder", parent);
    }
    // Done on every update and not just for a new holder, so one that was assigned or moved still
    // shows the mesh where the path runs.
    engine::Transform& holder = meshHolder->transform();
    holder.setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    holder.setPosition(engine::Vec3(0.0f));
    holder.setLocalScale(engine::Vec3(1.0f));

    // Looked up before being added, so repeated updates do not pile up components and an existing
    // holder keeps its own.
    meshFilter = meshHolder->getComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = &meshHolder->addComponent<engine::MeshFilter>();
    meshRenderer = meshHolder->getComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = &meshHolder->addComponent<engine::MeshRenderer>();

    // The mesh object is made once and refilled afterwards, so whoever shares the pointer sees the
    // rebuilt road.
    if (!mesh) mesh = std::make_shared<engine::Mesh>(meshName_);
    meshFilter->sharedMesh = mesh;
}

void PathSceneTool::AssignMaterials() {
    if (pathMaterial) meshRenderer->sharedMaterials = {pathMaterial};
}

void PathSceneTool::replaceMeshContents(engine::Mesh& mesh, std::vector<engine::Vec3> vertices,
                                        std::vector<engine::Vec2> uvs, std::vector<engine::Vec3> normals,
                                        std::vector<std::uint32_t> triangles, std::span<const engine::Vec3> points,
                                        std::span<const engine::Vec3> tangents, std::size_t perRow, bool closedLoop) {
    mesh.clear();
    mesh.setVertices(std::move(vertices));
    mesh.setUVs(std::move(uvs));
    mesh.setNormals(std::move(normals));
    // Read before the move, after which the vector's size can no longer be relied on.
    const std::size_t full = triangles.size();
    mesh.setTriangles(std::move(triangles), 0);
    std::vector<std::uint32_t> drawn = rowTriangles(drawnRows(points, tangents), perRow, closedLoop);
    // A separate list is needed just when rows were dropped; otherwise the full triangles already
    // describe the same surface.
    if (drawn.size() < full) mesh.setDrawnTriangles(std::move(drawn), 0);
    mesh.recalculateBounds();
}

namespace {

// Projects p onto the line and clamps to the ends: for a = (0,0,0), b = (4,0,0) and p = (5,1,0), t
// is 1.25, cut to 1, and the distance is taken from b, about 1.41. A segment without length
// measures from a instead of dividing by zero.
float distanceToSegment(const engine::Vec3& p, const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

} // namespace

// Walks the path once, extending the stretch from the last kept point until the next point would
// break a limit, then keeps the current one. No points give no rows, and a single point gives just
// row 0.
std::vector<std::uint32_t> PathSceneTool::drawnRows(std::span<const engine::Vec3> points,
                                                    std::span<const engine::Vec3> tangents) {
    // Compared as cosines, where a wider angle gives a smaller value, hence the less-than below.
    // This takes the tangents to have unit length.
    const float kMinCos = std::cos(glm::radians(kMaxTurn));
    std::vector<std::uint32_t> rows;
    const std::size_t n = std::min(points.size(), tangents.size());
    if (n == 0) return rows;
    rows.push_back(0);
    float run = n > 1 ? glm::length(points[1] - points[0]) : 0.0f;  // from the last kept point to k
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // Decided on the next point, so that no kept stretch breaks a limit.
        run += glm::length(points[k + 1] - points[k]);
        const std::size_t last = rows.back();
        // With points 1 unit apart on a straight line, k = 4 sees a run of 5, over the limit of 4,
        // so point 4 is kept and the run restarts at 1.
        bool keep = run > kMaxRun || glm::dot(tangents[last], tangents[k + 1]) < kMinCos;
        // The chord to the next point is checked against all the points it would skip, k included.
        // The loop is passed over when run or turn has already decided.
        for (std::size_t i = last + 1; !keep && i <= k; ++i)
            keep = distanceToSegment(points[i], points[last], points[k + 1]) > kMaxOffCourse;
        if (keep) {
            rows.push_back(static_cast<std::uint32_t>(k));
            run = glm::length(points[k + 1] - points[k]);
        }
    }
    if (n > 1) rows.push_back(static_cast<std::uint32_t>(n - 1));
    return rows;
}

// Rows are numbers of path points, so the indices address the full vertex array. For rows 0, 4, 7
// with 2 vertices each in a loop, the last join has a = 14 and b = 0 and gives (14, 0, 15) and (0,
// 1, 15).
std::vector<std::uint32_t> PathSceneTool::rowTriangles(const std::vector<std::uint32_t>& rows, std::size_t perRow,
                                                       bool closedLoop) {
    std::vector<std::uint32_t> triangles;
    if (rows.size() < 2 || perRow < 2) return triangles;
    const std::size_t joins = closedLoop ? rows.size() : rows.size() - 1;
    triangles.reserve(joins * (perRow - 1) * 6);
    const auto p = static_cast<std::uint32_t>(perRow);
    for (std::size_t r = 0; r < joins; ++r) {
        const std::uint32_t a = rows[r] * p;
        const std::uint32_t b = rows[(r + 1) % rows.size()] * p;
        for (std::uint32_t j = 0; j + 1 < p; ++j)
            triangles.insert(triangles.end(), {a + j, b + j, a + j + 1, b + j, b + j + 1, a + j + 1});
    }
    return triangles;
}
