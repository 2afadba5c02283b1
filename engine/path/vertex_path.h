#pragma once

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/path/bezier_path.h"

namespace engine {

// What a query does with a distance outside [0, length].
enum class EndOfPath {
    Stop,    // stays at the nearer end
    Loop,    // starts again from the start
    Reverse, // runs back and forth
};

struct VertexPathSettings {
    // Distance between neighbouring vertices along the curve; the last step is not shorter than
    // the others, the spacing is shrunk a little so that the length divides evenly.
    float spacing = 0.1f;
    // How finely the curve is measured before it is sampled: pieces of spacing / accuracy.
    int accuracy = 10;
};

// A Bezier path sampled into evenly spaced vertices, each with a unit tangent, a unit normal and
// its time (distance from the start as a fraction of the length). Queries between vertices
// interpolate linearly, so the vertices are the path as far as every user is concerned.
//
// Normals are a rotation-minimizing frame: they start as close to world up as the first tangent
// allows and are carried along without twisting, so a rotation never flips, even through a
// vertical loop. On a closed loop the frame's leftover twist is spread evenly over the loop, so it
// meets itself. Flat paths get world up everywhere. The path's global normals angle then turns
// every normal about its tangent.
//
// A closed loop's last vertex repeats the first, so the times run from 0 to 1 on both kinds.
class VertexPath {
public:
    // Throws std::invalid_argument for a spacing or accuracy out of range, a path without length,
    // or a spacing so fine that the path would need an unreasonable number of vertices.
    explicit VertexPath(const BezierPath& path, VertexPathSettings settings = {});

    bool isClosedLoop() const { return closed_; }
    float length() const { return length_; }

    std::size_t vertexCount() const { return points_.size(); }
    const std::vector<glm::vec3>& points() const { return points_; }
    const std::vector<glm::vec3>& tangents() const { return tangents_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<float>& times() const { return times_; }
    glm::vec3 point(std::size_t vertex) const { return points_.at(vertex); }
    glm::vec3 tangent(std::size_t vertex) const { return tangents_.at(vertex); }
    glm::vec3 normal(std::size_t vertex) const { return normals_.at(vertex); }
    float time(std::size_t vertex) const { return times_.at(vertex); }
    // The distance of a vertex from the start along the path.
    float distanceAtVertex(std::size_t vertex) const { return distances_.at(vertex); }

    glm::vec3 pointAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;
    glm::vec3 directionAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;
    glm::vec3 normalAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;
    // Looks along the path's direction (+z onto the tangent) with the normal as up (+y).
    glm::quat rotationAtDistance(float distance, EndOfPath end = EndOfPath::Stop) const;

    // The same queries by time, 0 at the start and 1 at the end.
    glm::vec3 pointAtTime(float time, EndOfPath end = EndOfPath::Stop) const;
    glm::vec3 directionAtTime(float time, EndOfPath end = EndOfPath::Stop) const;
    glm::vec3 normalAtTime(float time, EndOfPath end = EndOfPath::Stop) const;
    glm::quat rotationAtTime(float time, EndOfPath end = EndOfPath::Stop) const;

private:
    struct Place {
        std::size_t vertex; // the vertex before the place
        float fraction;     // of the way on to the next vertex
    };
    Place placeAtTime(float time, EndOfPath end) const;
    glm::vec3 directionAt(Place place) const;
    glm::vec3 normalAt(Place place) const;

    bool closed_;
    float length_ = 0.0f;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> tangents_;
    std::vector<glm::vec3> normals_;
    std::vector<float> times_;
    std::vector<float> distances_;
};

} // namespace engine
