/*
 * Checks the designer's path data, converts it to the engine's curve and answers distance queries
 * from a cached sampling. BezierPathData does the checking and conversion; PathScript samples the
 * result on the first query and reuses it until setBezierPath replaces the path.
 */
#include "game/world/path/path_script.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"

using RolvexGame::Model::PathPoint;

std::string BezierPathData::problem() const {
    if (anchors.size() < 2) return "a path needs at least 2 anchors, found " + std::to_string(anchors.size());
    // An empty list is allowed, but a partial one is refused, because toBezierPath reads the
    // handles by anchor index.
    if (!handlesIn.empty() && handlesIn.size() != anchors.size())
        return "handlesIn has " + std::to_string(handlesIn.size()) + " entries for " + std::to_string(anchors.size()) +
               " anchors";
    if (!handlesOut.empty() && handlesOut.size() != anchors.size())
        return "handlesOut has " + std::to_string(handlesOut.size()) + " entries for " +
               std::to_string(anchors.size()) + " anchors";
    return {};
}

// Finds out by really sampling the path and discarding the result, so it costs as much as a first
// query. Exceptions other than std::invalid_argument pass through to the caller.
std::string BezierPathData::samplingProblem() const {
    if (std::string p = problem(); !p.empty()) return p;
    try {
        engine::VertexPath sampled(toBezierPath());
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

engine::BezierPath BezierPathData::toBezierPath() const {
    if (std::string p = problem(); !p.empty()) throw std::invalid_argument(p);
    std::vector<engine::BezierAnchor> points(anchors.size());
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        points[i].position = anchors[i];
        if (!handlesIn.empty()) points[i].handleIn = handlesIn[i];
        if (!handlesOut.empty()) points[i].handleOut = handlesOut[i];
    }
    engine::BezierPath path(std::move(points), closed);
    path.setGlobalNormalsAngle(normalsAngle);
    return path;
}

// Writing to bezierPath directly after the first call leaves the old samples in use; setBezierPath
// is what drops them.
const engine::VertexPath& PathScript::vertexPath() const {
    // The component's declaration has sampled this path once already.
    if (!sampled_) sampled_ = std::make_unique<engine::VertexPath>(bezierPath.toBezierPath());
    return *sampled_;
}

void PathScript::setBezierPath(BezierPathData path) {
    bezierPath = std::move(path);
    // References obtained earlier from vertexPath end here, so callers must fetch the path again.
    sampled_.reset();
}

PathPoint PathScript::calculatePointOnPath(float distance) const {
    const engine::VertexPath& path = vertexPath();
    return PathPoint(path.pointAtDistance(distance, engine::EndOfPath::Stop),
                     path.rotationAtDistance(distance, engine::EndOfPath::Stop));
}

float PathScript::getPathLength() const { return vertexPath().length(); }
