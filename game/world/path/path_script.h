#pragma once

#include <memory>
#include <optional>

#include "engine/path/bezier_path.h"
#include "engine/path/vertex_path.h"
#include "engine/scene/component.h"
#include "game/model/player_ball.h"

// The level's one path: its length and the pose at a distance from its start. Distances outside
// the path answer its nearer end.
class PathScript : public engine::Component {
public:
    // The designer's path.
    std::optional<engine::BezierPath> bezierPath;

    RolvexGame::Model::PathPoint calculatePointOnPath(float distance) const;
    float getPathLength() const;

    // The sampled path; built on first use. Throws std::logic_error, naming the object, when the
    // designer left the path out.
    const engine::VertexPath& vertexPath() const;
    // Replaces the path (authoring tools); the next query samples it anew.
    void setBezierPath(engine::BezierPath path);

private:
    mutable std::unique_ptr<engine::VertexPath> sampled_;
};
