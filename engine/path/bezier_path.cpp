/*
 * Turns anchors with optional handles into a chain of cubic Bezier segments and evaluates points
 * and derivatives on them. The constructor does all the work: it validates the anchors, asks
 * anchorDirections() for a direction at each, fills in missing handles, with autoHandle() giving
 * the length, and stores absolute control points. Afterwards the anchors and segments do not
 * change; only the normals angle can be set.
 */
#include "engine/path/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Lengths up to this, in path units, count as zero, so coinciding anchors do not lead to a
// division by almost nothing.
constexpr float kTiny = 1e-6f;

glm::vec3 unitOrZero(glm::vec3 v) {
    float length = glm::length(v);
    return length > kTiny ? v / length : glm::vec3(0.0f);
}

bool isFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void checkFinite(std::size_t index, const char* field, glm::vec3 value) {
    if (!isFinite(value)) {
        throw std::invalid_argument(fmt::format(
            "Bezier path anchor {}: {} ({}, {}, {}) is not a finite point", index, field, value.x,
            value.y, value.z));
    }
}

// Length of an automatic handle along `direction` for a chord to the neighbouring anchor.
glm::vec3 autoHandle(glm::vec3 direction, glm::vec3 chord) {
    float chordLength = glm::length(chord);
    if (chordLength <= kTiny) return glm::vec3(0.0f);
    // Clamped at zero because a direction pointing back along the chord has a cosine near -1,
    // which would make the divisor vanish. The length thus stays between a third and two thirds of
    // the chord.
    float cosAngle = std::max(0.0f, glm::dot(direction, chord / chordLength));
    // For a quarter of a unit circle the chord is 1.414 and the angle 45 degrees, so the length is
    // 1.414 / (1.5 * 1.707) = 0.552, the usual handle for a quarter circle.
    return direction * (chordLength / (1.5f * (1.0f + cosAngle)));
}

// The unit direction of the path at each anchor, for the anchors that need automatic handles.
std::vector<glm::vec3> anchorDirections(const std::vector<BezierAnchor>& anchors, bool closed) {
    const std::size_t n = anchors.size();
    std::vector<glm::vec3> directions(n, glm::vec3(0.0f));
    auto position = [&](std::size_t i) { return anchors[i].position; };

    for (std::size_t i = 0; i < n; ++i) {
        const BezierAnchor& anchor = anchors[i];
        // Given handles win over the neighbours, with handleOut first. Such a direction does not
        // shape the anchor's own handles; it is there for an open end beside it to mirror.
        if (anchor.handleOut) {
            directions[i] = unitOrZero(*anchor.handleOut);
            continue;
        }
        if (anchor.handleIn) {
            directions[i] = unitOrZero(-*anchor.handleIn);
            continue;
        }
        bool hasPrevious = closed || i > 0;
        bool hasNext = closed || i + 1 < n;
        if (!hasPrevious || !hasNext) continue; // an open end; mirrored below
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at anchor
        // 0.
        glm::vec3 in = unitOrZero(position(i) - position((i + n - 1) % n));
        glm::vec3 out = unitOrZero(position((i + 1) % n) - position(i));
        // Both inputs are unit vectors, so a near and a far neighbour weigh the same. Arriving
        // along +x and leaving along +z gives (0.707, 0, 0.707).
        glm::vec3 mean = unitOrZero(in + out);
        // A path that turns straight back has no mean direction; it gets a cusp there.
        directions[i] = mean != glm::vec3(0.0f) ? mean : (out != glm::vec3(0.0f) ? out : in);
    }

    if (!closed) {
        // An open end mirrors its neighbour's direction about the chord, which makes the end
        // segment a symmetric arc (a straight line when the neighbour points along the chord).
        auto mirrorEnd = [&](std::size_t end, std::size_t neighbour) {
            const BezierAnchor& anchor = anchors[end];
            if (anchor.handleIn || anchor.handleOut) return;
            // Taken from the lower to the higher index at both ends, so the chord points the way
            // the path travels.
            glm::vec3 chord = unitOrZero(position(std::max(end, neighbour)) -
                                         position(std::min(end, neighbour)));
            glm::vec3 other = directions[neighbour];
            // With both ends open and automatic, the neighbour may not have a direction yet, so it
            // cannot be mirrored. This happens only with two anchors.
            bool neighbourIsOpenEnd = (neighbour == 0 || neighbour + 1 == n) &&
                                      !anchors[neighbour].handleIn && !anchors[neighbour].handleOut;
            if (neighbourIsOpenEnd) other = chord; // two anchors: a straight line
            // Reflection about the chord: with the chord along +x, a neighbour direction of
            // (0.707, 0.707, 0) gives (0.707, -0.707, 0).
            directions[end] = unitOrZero(2.0f * glm::dot(chord, other) * chord - other);
        };
        // Runs after the loop because it needs the neighbours' finished directions.
        mirrorEnd(0, 1);
        mirrorEnd(n - 1, n - 2);
    }
    return directions;
}

} // namespace

BezierPath::BezierPath(std::vector<BezierAnchor> anchors, bool closed)
    : anchors_(std::move(anchors)), closed_(closed) {
    const std::size_t n = anchors_.size();
    // Must come before anchorDirections(), which reads anchors 1 and n - 2 of an open path.
    if (n < 2) {
        throw std::invalid_argument(fmt::format(
            "Bezier path needs at least two anchors, but {} {} given", n, n == 1 ? "was" : "were"));
    }
    for (std::size_t i = 0; i < n; ++i) {
        checkFinite(i, "position", anchors_[i].position);
        if (anchors_[i].handleIn) checkFinite(i, "handleIn", *anchors_[i].handleIn);
        if (anchors_[i].handleOut) checkFinite(i, "handleOut", *anchors_[i].handleOut);
    }

    // Has to run before the loop below fills the handles, since it tells automatic anchors from
    // designed ones by what is missing.
    std::vector<glm::vec3> directions = anchorDirections(anchors_, closed_);
    for (std::size_t i = 0; i < n; ++i) {
        BezierAnchor& anchor = anchors_[i];
        if (anchor.handleIn && !anchor.handleOut) {
            anchor.handleOut = -*anchor.handleIn;
        } else if (anchor.handleOut && !anchor.handleIn) {
            anchor.handleIn = -*anchor.handleOut;
        } else if (!anchor.handleIn && !anchor.handleOut) {
            bool hasPrevious = closed_ || i > 0;
            bool hasNext = closed_ || i + 1 < n;
            glm::vec3 position = anchor.position;
            glm::vec3 toPrevious = hasPrevious ? anchors_[(i + n - 1) % n].position - position
                                               : glm::vec3(0.0f);
            glm::vec3 toNext = hasNext ? anchors_[(i + 1) % n].position - position : glm::vec3(0.0f);
            glm::vec3 out = autoHandle(directions[i], toNext);
            // autoHandle() gets the chord in the direction of travel, from the previous anchor to
            // this one; the outer minus then turns the handle back. The lengths of `in` and `out`
            // may differ, but they lie on one line, so the path stays smooth.
            glm::vec3 in = -autoHandle(directions[i], -toPrevious);
            // The outer handle of an open end is never drawn; mirror it for completeness.
            anchor.handleOut = hasNext ? out : -in;
            anchor.handleIn = hasPrevious ? in : -out;
        }
    }

    // Four anchors make three segments when open and four when closed; the modulo below leads the
    // last one back to anchor 0.
    const std::size_t segmentCount = closed_ ? n : n - 1;
    segments_.reserve(segmentCount);
    for (std::size_t i = 0; i < segmentCount; ++i) {
        const BezierAnchor& from = anchors_[i];
        const BezierAnchor& to = anchors_[(i + 1) % n];
        // Handles are offsets, so the positions are added here. Every handle has a value by now,
        // which makes the dereferences valid.
        segments_.push_back({from.position, from.position + *from.handleOut,
                             to.position + *to.handleIn, to.position});
    }
}

BezierPath BezierPath::throughPoints(const std::vector<glm::vec3>& points, bool closed) {
    std::vector<BezierAnchor> anchors;
    anchors.reserve(points.size());
    // Nothing is checked here; the constructor rejects too few or non-finite points.
    for (glm::vec3 point : points) anchors.push_back({point, std::nullopt, std::nullopt});
    return BezierPath(std::move(anchors), closed);
}

// Blends the control points with weights that sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
// t is not clamped, so values outside [0, 1] extrapolate, while a bad index throws from at().
glm::vec3 BezierPath::pointOnSegment(std::size_t index, float t) const {
    const Segment& s = segments_.at(index);
    float u = 1.0f - t;
    return u * u * u * s[0] + 3.0f * u * u * t * s[1] + 3.0f * u * t * t * s[2] + t * t * t * s[3];
}

// The rate of change per unit of t, not a unit tangent. At t = 0 it is three times the out handle,
// so it is zero there when that handle is zero.
glm::vec3 BezierPath::derivativeOnSegment(std::size_t index, float t) const {
    const Segment& s = segments_.at(index);
    float u = 1.0f - t;
    return 3.0f * u * u * (s[1] - s[0]) + 6.0f * u * t * (s[2] - s[1]) + 3.0f * t * t * (s[3] - s[2]);
}

void BezierPath::setGlobalNormalsAngle(float degrees) {
    if (!std::isfinite(degrees)) {
        throw std::invalid_argument(
            fmt::format("Bezier path global normals angle {} is not a finite number", degrees));
    }
    // Stored as given, without wrapping to a full turn; the segments do not depend on it.
    globalNormalsAngle_ = degrees;
}

} // namespace engine
