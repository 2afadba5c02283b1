#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// One designer point of a path. Handles are offsets from the anchor's position: `handleIn` points
// back towards the previous anchor, `handleOut` on towards the next one. A missing handle is made
// automatically: with both missing the anchor gets a smooth pair, with one missing the other is
// its mirror image (same length, opposite direction), so the path never kinks there.
struct BezierAnchor {
    glm::vec3 position{0.0f};
    std::optional<glm::vec3> handleIn;
    std::optional<glm::vec3> handleOut;
};

// A chain of cubic Bezier segments through designer anchors, open or a closed loop.
//
// Automatic handles: the direction at an anchor is the mean of the unit directions from the
// previous anchor and to the next one; the first and last anchor of an open path mirror their
// neighbour's direction about the chord between them. Each handle's length is chosen so that
// anchors spaced evenly on a circle give (very nearly) that circle: chord / (1.5 (1 + cos a)),
// where a is the angle between the anchor's direction and the chord. Straight runs get handles at
// a third of the chord, so they stay straight.
class BezierPath {
public:
    using Segment = std::array<glm::vec3, 4>; // anchor, its out handle, next in handle, next anchor

    // Throws std::invalid_argument for fewer than two anchors or a coordinate that is not finite.
    BezierPath(std::vector<BezierAnchor> anchors, bool closed);
    // A path with automatic handles at every point.
    static BezierPath throughPoints(const std::vector<glm::vec3>& points, bool closed);

    bool isClosed() const { return closed_; }
    // The anchors with every handle filled in (including the unused outer handles of an open path).
    const std::vector<BezierAnchor>& anchors() const { return anchors_; }
    // anchors - 1 for an open path; a closed loop has one more, from the last anchor to the first.
    std::size_t segmentCount() const { return segments_.size(); }
    const Segment& segment(std::size_t index) const { return segments_.at(index); }

    // t in [0, 1] along one segment.
    glm::vec3 pointOnSegment(std::size_t index, float t) const;
    glm::vec3 derivativeOnSegment(std::size_t index, float t) const;

    // Degrees by which every normal of the sampled path is turned about its tangent; lets the
    // designer bank a whole path.
    float globalNormalsAngle() const { return globalNormalsAngle_; }
    void setGlobalNormalsAngle(float degrees);

private:
    std::vector<BezierAnchor> anchors_;
    std::vector<Segment> segments_;
    bool closed_;
    float globalNormalsAngle_ = 0.0f;
};

} // namespace engine
