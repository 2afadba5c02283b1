#pragma once

#include <span>

#include "engine/core/math.h"
#include "game/world/path/path_scene_tool.h"

namespace engine {
class Mesh;
} // namespace engine

// The road as a half-circular channel below the path.
class PathMeshCreatorScript2 : public PathSceneTool {
public:
    // Authoring tools switch this on to log every cross-section direction; off in the game,
    // where it would write a line per vertex.
    static inline bool logRadiusDirections = false;

    float PATH_WIDTH = 1.0f;  // the channel's radius
    int vertsPerRow = 10;     // per cross-section

    // The holder stands at the top of the scene; the mesh has no name.
    PathMeshCreatorScript2() : PathSceneTool(HolderPlace::SceneTop, "") {}

    // Throws std::logic_error, naming the object and the field, for fewer than 2 vertsPerRow.
    void CreateRoadMesh() override;

    // `direction` turned by `angle` degrees about `axis`.
    static engine::Vec3 rotateVector(const engine::Vec3& direction, const engine::Vec3& axis, float angle);
    // Cross-sections from p - side through p - up to p + side; consecutive rows are joined, the last
    // never to the first.
    static void buildChannel(engine::Mesh& mesh, std::span<const engine::Vec3> points,
                             std::span<const engine::Vec3> tangents, std::span<const float> times, int vertsPerRow,
                             float radius);
};
