#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/path/vertex_path.h"
#include "engine/scene/component.h"
#include "game/model/player_ball.h"

// The designer's path as a scene file writes it: anchors in world units, with optional handles
// (offsets from their anchor; missing ones are made smooth automatically).
struct BezierPathData {
    bool closed = false;
    std::vector<engine::Vec3> anchors;
    // Either empty or one per anchor; with only one list given the other mirrors it.
    std::vector<engine::Vec3> handlesIn;
    std::vector<engine::Vec3> handlesOut;
    // Banks the whole path: degrees by which every normal turns about the path's direction.
    float normalsAngle = 0.0f;

    // The problem with these values, or an empty text.
    std::string problem() const;
    // That, or why the path cannot be sampled into the vertices a level plays on (no length, a
    // length too long to sample).
    std::string samplingProblem() const;
    engine::BezierPath toBezierPath() const;
};

// The level's one path: its length and the pose at a distance from its start. Distances outside
// the path answer its nearer end.
class PathScript : public engine::Component {
public:
    BezierPathData bezierPath;

    RolvexGame::Model::PathPoint calculatePointOnPath(float distance) const;
    float getPathLength() const;

    // The sampled path, built on first use. A path the component's declaration refuses cannot
    // be sampled (std::invalid_argument).
    const engine::VertexPath& vertexPath() const;
    // Replaces the path (authoring tools); the next query samples it anew.
    void setBezierPath(BezierPathData path);

private:
    mutable std::unique_ptr<engine::VertexPath> sampled_;
};
