#include "game/world/path/path_script.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"

using RolvexGame::Model::PathPoint;

const engine::VertexPath& PathScript::vertexPath() const {
    if (!sampled_) {
        if (!bezierPath)
            throw std::logic_error("PathScript on '" + sceneObject().name() + "': field 'bezierPath' is not set");
        sampled_ = std::make_unique<engine::VertexPath>(*bezierPath);
    }
    return *sampled_;
}

void PathScript::setBezierPath(engine::BezierPath path) {
    bezierPath = std::move(path);
    sampled_.reset();
}

PathPoint PathScript::calculatePointOnPath(float distance) const {
    const engine::VertexPath& path = vertexPath();
    return PathPoint(path.pointAtDistance(distance, engine::EndOfPath::Stop),
                     path.rotationAtDistance(distance, engine::EndOfPath::Stop));
}

float PathScript::getPathLength() const { return vertexPath().length(); }
