#pragma once

#include <span>

#include "engine/core/math.h"
#include "game/world/path/path_scene_tool.h"

namespace engine {
class Mesh;
} // namespace engine

// The road as a flat ribbon of one colour under the ball.
class PathMeshCreatorScript : public PathSceneTool {
public:
    static constexpr float COLOR_ATLAS_TEXTURE_U = 0.05f;
    static constexpr float COLOR_ATLAS_TEXTURE_V = 0.95f;
    static constexpr float PATH_WIDTH = 0.15f;  // half the ribbon's width

    // The holder hangs under the road's object; the mesh is "PathMesh".
    PathMeshCreatorScript() : PathSceneTool(HolderPlace::UnderTool, "PathMesh") {}

    void CreateRoadMesh() override;

    // The ribbon from sampled path vertices; a closed loop joins the last pair to the first.
    static void buildRibbon(engine::Mesh& mesh, std::span<const engine::Vec3> points,
                            std::span<const engine::Vec3> tangents, bool closedLoop);
};
