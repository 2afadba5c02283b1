/*
 * Samples a Bezier path into evenly spaced vertices with tangents, normals, distances and times,
 * then answers queries by blending two neighbouring vertices. The constructor does all the
 * sampling, in an order that matters: points and tangents first, then distances and times from the
 * finished points, then normals, which need all of these. After that the const queries only read
 * the shared arrays. A query by distance divides by the length and becomes a query by time, and
 * placeAtTime turns the time into a pair of vertices and a fraction.
 */
#include "engine/path/vertex_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/math.h"

namespace engine {

namespace {

// Lengths up to this count as zero; tests on a squared length compare with its square.
constexpr float kTiny = 1e-6f;
// Guards against a spacing that would take all memory or minutes to sample.
constexpr double kMaxVertices = 1'000'000.0;
constexpr double kMaxMeasuringSteps = 4'000'000.0;

// Gives exactly zero for a vector too short to have a direction, so callers can compare the result
// with zero and pick a fallback.
glm::vec3 unitOrZero(glm::vec3 v) {
    float length = glm::length(v);
    return length > kTiny ? v / length : glm::vec3(0.0f);
}

// The axis must have length one, since the projection is not divided by its squared length.
glm::vec3 perpendicularPart(glm::vec3 v, glm::vec3 unitAxis) {
    return v - glm::dot(v, unitAxis) * unitAxis;
}

// The normal a frame starts with: world up, unless the tangent points (nearly) straight up.
glm::vec3 initialNormal(glm::vec3 tangent) {
    glm::vec3 normal = perpendicularPart(glm::vec3(0, 1, 0), tangent);
    // A tangent of (0, 1, 0) leaves nothing of world up, so -z is tried instead and gives (0, 0,
    // -1). One tangent cannot be parallel to both.
    if (glm::length(normal) < 1e-3f) normal = perpendicularPart(glm::vec3(0, 0, -1), tangent);
    return glm::normalize(normal);
}

// Carries a normal from one vertex to the next without twisting it (the double reflection method
// of Wang, Juettler, Zheng and Liu).
glm::vec3 transportNormal(glm::vec3 fromPoint, glm::vec3 fromTangent, glm::vec3 fromNormal,
                          glm::vec3 toPoint, glm::vec3 toTangent) {
    glm::vec3 v1 = toPoint - fromPoint;
    float c1 = glm::dot(v1, v1);
    glm::vec3 normal = fromNormal;
    glm::vec3 tangent = fromTangent;
    // The first reflection is in the plane halfway between the two points and mirrors normal and
    // tangent alike. Coincident points define no such plane, so then the second reflection does
    // all the work.
    if (c1 > kTiny * kTiny) {
        normal -= (2.0f / c1) * glm::dot(v1, normal) * v1;
        tangent -= (2.0f / c1) * glm::dot(v1, tangent) * v1;
    }
    // The second reflection takes the mirrored tangent onto the new one and the normal with it; it
    // is skipped when the two already agree.
    glm::vec3 v2 = toTangent - tangent;
    float c2 = glm::dot(v2, v2);
    if (c2 > kTiny * kTiny) normal -= (2.0f / c2) * glm::dot(v2, normal) * v2;
    // Squares the normal up with the new tangent again, so that rounding does not build up from
    // vertex to vertex.
    normal = unitOrZero(perpendicularPart(normal, toTangent));
    return normal != glm::vec3(0.0f) ? normal : initialNormal(toTangent);
}

// The shortest rotation taking unit vector `from` onto unit vector `to`.
glm::quat rotationBetween(glm::vec3 from, glm::vec3 to) {
    float cosAngle = glm::dot(from, to);
    // For opposite vectors the quaternion below would shrink to zero and could not be normalized.
    // A half turn about any axis perpendicular to `from` does the job.
    if (cosAngle < -1.0f + 1e-6f) {
        glm::vec3 axis = unitOrZero(glm::cross(glm::vec3(1, 0, 0), from));
        if (axis == glm::vec3(0.0f)) axis = glm::normalize(glm::cross(glm::vec3(0, 1, 0), from));
        return glm::angleAxis(glm::pi<float>(), axis);
    }
    glm::vec3 axis = glm::cross(from, to);
    // The quaternion (1 + cos, cross product) points the right way but is too long, and
    // normalizing it yields the half angle without trigonometry. At a right angle, w is 1 and the
    // axis has length 1, so both become 0.707, the cosine and sine of 45 degrees.
    return glm::normalize(glm::quat(1.0f + cosAngle, axis.x, axis.y, axis.z));
}

// The result lies between -pi and pi and is positive for a counter-clockwise turn seen from the
// tip of the axis. Both vectors should be perpendicular to the axis.
float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 unitAxis) {
    return std::atan2(glm::dot(glm::cross(from, to), unitAxis), glm::dot(from, to));
}

// Measuring runs in double precision: millions of tiny steps would otherwise add up rounding.
glm::dvec3 measurePoint(const BezierPath::Segment& c, double t) {
    double u = 1.0 - t;
    return u * u * u * glm::dvec3(c[0]) + 3.0 * u * u * t * glm::dvec3(c[1]) +
           3.0 * u * t * t * glm::dvec3(c[2]) + t * t * t * glm::dvec3(c[3]);
}

// Brings a time into 0 to 1. NaN becomes the start, and infinities go to an end before the switch,
// since subtracting their floor would give NaN.
float wrapTime(float time, EndOfPath end) {
    if (std::isnan(time)) return 0.0f;
    if (std::isinf(time)) return time > 0.0f ? 1.0f : 0.0f;
    switch (end) {
    case EndOfPath::Loop:
        // A time of -0.25 becomes 0.75, and exactly 1 becomes 0, the start.
        return time - std::floor(time);
    case EndOfPath::Reverse: {
        // The pattern repeats every 2: time 1.25 has phase 1.25 and gives 0.75, while -0.25 has
        // phase 1.75 and gives 0.25.
        float phase = time - 2.0f * std::floor(time * 0.5f);
        return phase > 1.0f ? 2.0f - phase : phase;
    }
    case EndOfPath::Stop:
        break;
    }
    return std::clamp(time, 0.0f, 1.0f);
}

} // namespace

VertexPath::VertexPath(const BezierPath& path, VertexPathSettings settings)
    : closed_(path.isClosed()) {
    if (!std::isfinite(settings.spacing) || settings.spacing <= 0.0f) {
        throw std::invalid_argument(fmt::format(
            "Vertex path spacing must be a positive number, but it is {}", settings.spacing));
    }
    if (settings.accuracy < 1) {
        throw std::invalid_argument(fmt::format(
            "Vertex path accuracy must be at least 1, but it is {}", settings.accuracy));
    }

    // Measure the curve as a fine polyline: pass one finds its length, pass two walks it again and
    // drops a vertex at every multiple of the (evened out) spacing.
    const std::size_t segmentCount = path.segmentCount();
    const double measuringStep = double(settings.spacing) / settings.accuracy;
    std::vector<std::size_t> steps(segmentCount);
    double totalSteps = 0.0;
    double chords = 0.0; // never more than the curve's length
    for (std::size_t s = 0; s < segmentCount; ++s) {
        const BezierPath::Segment& c = path.segment(s);
        // The mean of chord and control polygon is never much below the arc's length.
        double chord = glm::length(glm::dvec3(c[3]) - glm::dvec3(c[0]));
        double polygon = glm::length(glm::dvec3(c[1]) - glm::dvec3(c[0])) +
                         glm::length(glm::dvec3(c[2]) - glm::dvec3(c[1])) +
                         glm::length(glm::dvec3(c[3]) - glm::dvec3(c[2]));
        // With a chord of 3, a polygon of 5 and a measuring step of 0.01 this gives 400 steps. At
        // least one step is kept, so the passes below never divide by zero.
        double count = std::max(1.0, std::ceil(0.5 * (chord + polygon) / measuringStep));
        chords += chord;
        totalSteps += count;
        // Capped before the cast because a double beyond the integer's range must not be
        // converted. The total above keeps the uncapped count, so the limit check still sees it.
        steps[s] = std::size_t(std::min(count, kMaxMeasuringSteps));
    }
    auto tooFine = [&](double length) {
        return std::invalid_argument(fmt::format(
            "Vertex path spacing {} is too fine for a path {:.6g} long (it would need more than {} "
            "vertices); use a larger spacing",
            settings.spacing, length, kMaxVertices));
    };
    // Refuses a hopeless spacing before the curve is walked. The negated comparison also catches a
    // NaN sum, which a plain >= would let through.
    if (!(chords / settings.spacing < kMaxVertices)) throw tooFine(chords);
    if (!(totalSteps <= kMaxMeasuringSteps)) {
        throw std::invalid_argument(fmt::format(
            "Vertex path accuracy {} is too fine for spacing {} on a path this long (it would take "
            "more than {} measuring steps); use a lower accuracy or a larger spacing",
            settings.accuracy, settings.spacing, kMaxMeasuringSteps));
    }

    double curveLength = 0.0;
    for (std::size_t s = 0; s < segmentCount; ++s) {
        const BezierPath::Segment& c = path.segment(s);
        glm::dvec3 previous = c[0];
        for (std::size_t j = 1; j <= steps[s]; ++j) {
            glm::dvec3 next = measurePoint(c, double(j) / double(steps[s]));
            curveLength += glm::length(next - previous);
            previous = next;
        }
    }
    // A path without segments also ends here with length zero, before segment 0 and segmentCount -
    // 1 are used below.
    if (!std::isfinite(curveLength) || curveLength <= kTiny) {
        throw std::invalid_argument(fmt::format(
            "Bezier path has no usable length ({:.6g}); its anchors must not all lie at one point",
            curveLength));
    }
    // Rounding up makes the spacing shrink rather than grow: length 1.05 at spacing 0.1 gives 11
    // pieces of about 0.0955. The factor just below one keeps a length of 1.0000001 at 10 pieces,
    // where rounding error alone would add an eleventh.
    double pieces = std::max(1.0, std::ceil(curveLength / settings.spacing * (1.0 - 1e-6)));
    if (pieces + 1.0 > kMaxVertices) throw tooFine(curveLength);
    const std::size_t pieceCount = std::size_t(pieces);

    points_.reserve(pieceCount + 1);
    tangents_.reserve(pieceCount + 1);
    // Adds point and tangent together so the arrays stay in step. A vanishing derivative is stored
    // as zero, which marks the tangent for the repair loop further down.
    auto addVertex = [&](std::size_t s, double t) {
        points_.push_back(glm::vec3(measurePoint(path.segment(s), t)));
        tangents_.push_back(unitOrZero(path.derivativeOnSegment(s, float(t))));
    };
    addVertex(0, 0.0);
    std::size_t nextVertex = 1;
    double walked = 0.0;
    for (std::size_t s = 0; s < segmentCount && nextVertex < pieceCount; ++s) {
        const BezierPath::Segment& c = path.segment(s);
        glm::dvec3 previous = c[0];
        double previousT = 0.0;
        for (std::size_t j = 1; j <= steps[s] && nextVertex < pieceCount; ++j) {
            double t = double(j) / double(steps[s]);
            glm::dvec3 next = measurePoint(c, t);
            double step = glm::length(next - previous);
            // Steps are even in t, not in length, so a single long step can hold several vertices.
            while (nextVertex < pieceCount) {
                // Worked out from the index rather than by adding up spacings, so rounding does
                // not accumulate along the path.
                double target = curveLength * double(nextVertex) / double(pieceCount);
                if (walked + step < target) break;
                // Treats t as linear within the step: a target halfway along a step from t 0.50 to
                // 0.51 lands at 0.505.
                double fraction = step > 0.0 ? (target - walked) / step : 0.0;
                addVertex(s, previousT + (t - previousT) * fraction);
                ++nextVertex;
            }
            walked += step;
            previous = next;
            previousT = t;
        }
    }
    // The walk stops one vertex short and the last is placed outright, so it sits exactly on the
    // curve's end whatever the rounding.
    addVertex(segmentCount - 1, 1.0);

    const std::size_t count = points_.size();
    // A cusp (a zero-length handle at an anchor) has no derivative; the neighbours show the way.
    for (std::size_t i = 0; i < count; ++i) {
        if (tangents_[i] != glm::vec3(0.0f)) continue;
        // At either end the vertex itself replaces the missing neighbour, which makes the
        // difference one-sided.
        glm::vec3 ahead = points_[std::min(i + 1, count - 1)];
        glm::vec3 behind = points_[i == 0 ? 0 : i - 1];
        tangents_[i] = unitOrZero(ahead - behind);
        // The neighbours coincide where the curve doubles back on itself; the frame still needs
        // some unit tangent.
        if (tangents_[i] == glm::vec3(0.0f)) tangents_[i] = glm::vec3(0, 0, 1);
    }

    // Distances follow the straight lines between vertices, as the queries do, so the length can
    // come out slightly below the measured curve length.
    distances_.resize(count);
    double travelled = 0.0;
    distances_[0] = 0.0f;
    for (std::size_t i = 1; i < count; ++i) {
        travelled += glm::length(points_[i] - points_[i - 1]);
        distances_[i] = float(travelled);
    }
    length_ = distances_.back();
    times_.resize(count);
    for (std::size_t i = 0; i < count; ++i) times_[i] = distances_[i] / length_;
    times_.back() = 1.0f;

    normals_.resize(count);
    normals_[0] = initialNormal(tangents_[0]);
    for (std::size_t i = 1; i < count; ++i) {
        normals_[i] = transportNormal(points_[i - 1], tangents_[i - 1], normals_[i - 1],
                                      points_[i], tangents_[i]);
    }
    if (closed_) {
        // Spread the twist the frame picked up around the loop, so it ends as it started.
        glm::vec3 carried = rotationBetween(tangents_.back(), tangents_[0]) * normals_.back();
        // The last frame was first turned onto the starting tangent, because the angle only makes
        // sense when both normals lie in the plane across the same axis.
        float twist = signedAngle(carried, normals_[0], tangents_[0]);
        // Vertex 0 stays put and the last vertex takes the whole twist. With 90 degrees left over,
        // the vertex at time 0.25 turns by 22.5.
        for (std::size_t i = 1; i < count; ++i) {
            normals_[i] = glm::angleAxis(twist * times_[i], tangents_[i]) * normals_[i];
        }
    }
    // Adding the same angle at each vertex keeps a closed loop's ends matched, so this can follow
    // the twist correction.
    if (path.globalNormalsAngle() != 0.0f) {
        float angle = glm::radians(path.globalNormalsAngle());
        for (std::size_t i = 0; i < count; ++i) {
            normals_[i] = glm::angleAxis(angle, tangents_[i]) * normals_[i];
        }
    }
}

// The vertex returned is never the last one, so callers may read vertex + 1. Time 1 under Stop
// gives the second to last vertex with fraction 1.
VertexPath::Place VertexPath::placeAtTime(float time, EndOfPath end) const {
    float distance = wrapTime(time, end) * length_;
    // The vertices are evenly spaced, so the guess is right or a step off; the walks settle it.
    const std::size_t last = distances_.size() - 1;
    std::size_t vertex = std::min(last - 1, std::size_t(float(last) * distance / length_));
    while (vertex > 0 && distances_[vertex] > distance) --vertex;
    while (vertex + 1 < last && distances_[vertex + 1] <= distance) ++vertex;
    float span = distances_[vertex + 1] - distances_[vertex];
    float fraction = span > 0.0f ? (distance - distances_[vertex]) / span : 0.0f;
    return {vertex, std::clamp(fraction, 0.0f, 1.0f)};
}

glm::vec3 VertexPath::pointAtTime(float time, EndOfPath end) const {
    Place place = placeAtTime(time, end);
    return glm::mix(points_[place.vertex], points_[place.vertex + 1], place.fraction);
}

glm::vec3 VertexPath::directionAt(Place place) const {
    // A blend of two unit vectors is shorter than one (0.707 halfway between perpendicular ones),
    // so it is scaled back. Opposite vectors cancel halfway, and then the earlier vertex decides.
    glm::vec3 direction = unitOrZero(
        glm::mix(tangents_[place.vertex], tangents_[place.vertex + 1], place.fraction));
    return direction != glm::vec3(0.0f) ? direction : tangents_[place.vertex];
}

// Blended separately from the direction, so between vertices the two are only nearly
// perpendicular.
glm::vec3 VertexPath::normalAt(Place place) const {
    glm::vec3 normal =
        unitOrZero(glm::mix(normals_[place.vertex], normals_[place.vertex + 1], place.fraction));
    return normal != glm::vec3(0.0f) ? normal : normals_[place.vertex];
}

glm::vec3 VertexPath::directionAtTime(float time, EndOfPath end) const {
    return directionAt(placeAtTime(time, end));
}

glm::vec3 VertexPath::normalAtTime(float time, EndOfPath end) const {
    return normalAt(placeAtTime(time, end));
}

glm::quat VertexPath::rotationAtTime(float time, EndOfPath end) const {
    Place place = placeAtTime(time, end);
    return lookRotation(directionAt(place), normalAt(place));
}

// The end rule acts on the fraction: on a path 4 long, distance 5 is time 1.25, which Loop turns
// into 0.25, or distance 1.
glm::vec3 VertexPath::pointAtDistance(float distance, EndOfPath end) const {
    return pointAtTime(distance / length_, end);
}

glm::vec3 VertexPath::directionAtDistance(float distance, EndOfPath end) const {
    return directionAtTime(distance / length_, end);
}

glm::vec3 VertexPath::normalAtDistance(float distance, EndOfPath end) const {
    return normalAtTime(distance / length_, end);
}

glm::quat VertexPath::rotationAtDistance(float distance, EndOfPath end) const {
    return rotationAtTime(distance / length_, end);
}

} // namespace engine
