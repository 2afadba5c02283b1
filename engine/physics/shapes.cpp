/*
 * Decides whether two world shapes meet, with one test for each pair of kinds; exact touching
 * counts. shapesOverlap puts the pair in kind order and picks the test. Spheres and capsules are
 * handled as a point or segment with a radius, so their tests compare squared distances with
 * squared radii and need no roots. Two boxes are compared by looking for a separating axis.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

float lengthSq(const Vec3& v) { return glm::dot(v, v); }

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len = lengthSq(ab);
    // A capsule shrunk to a sphere has equal ends, and dividing by its length would fail.
    if (len <= kEpsilon * kEpsilon) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points of two segments).
float segmentSegmentDistSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = lengthSq(d1), e = lengthSq(d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) return lengthSq(r);
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close, so
            // s starts at 0 and t is fitted to it.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The s above assumed a free t. Once t is held at an end, the best s for that end has
            // to be found again.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return lengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

// Only the part of the offset beyond each half extent counts, so a point inside gives 0. With half
// extents of 1, a point at (3, 2, 0) gives 4 + 1 = 5.
float boxPointDistSq(const WorldShape& box, const Vec3& p) {
    Vec3 d = p - box.center;
    float sq = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float along = glm::dot(d, box.axes[i]);
        float excess = std::abs(along) - box.halfExtents[i];
        if (excess > 0.0f) sq += excess * excess;
    }
    return sq;
}

bool sphereSphere(const WorldShape& s, const WorldShape& t) {
    float r = s.radius + t.radius;
    return lengthSq(s.center - t.center) <= r * r;
}

bool sphereBox(const WorldShape& s, const WorldShape& box) {
    return boxPointDistSq(box, s.center) <= s.radius * s.radius;
}

bool sphereCapsule(const WorldShape& s, const WorldShape& c) {
    float r = s.radius + c.radius;
    return lengthSq(s.center - closestOnSegment(s.center, c.a, c.b)) <= r * r;
}

bool capsuleCapsule(const WorldShape& s, const WorldShape& t) {
    float r = s.radius + t.radius;
    return segmentSegmentDistSq(s.a, s.b, t.a, t.b) <= r * r;
}

// Clips the segment p + d·t, t in [t0, t1], to the slab |x| <= h; false when nothing is left.
bool clipSlab(float p, float d, float h, float& t0, float& t1) {
    // A segment running along the slab is wholly inside or wholly outside, so the range stays as
    // it was.
    if (std::abs(d) < kEpsilon) return std::abs(p) <= h;
    // With p = -3, d = 4 and h = 1 the segment is inside from t = 0.5 to t = 1. A negative d
    // yields the two crossings in reverse order, hence the swap.
    float a = (-h - p) / d, b = (h - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

// In the box's frame: a segment that misses the box grown by the radius cannot touch it, one
// that passes through the box does. Between the two, the distance from the segment's points to
// the box is convex along it, so a golden-section search over the part inside the grown box
// finds its minimum.
bool boxCapsule(const WorldShape& box, const WorldShape& c) {
    Vec3 pa, d;
    for (int i = 0; i < 3; ++i) {
        pa[i] = glm::dot(c.a - box.center, box.axes[i]);
        d[i] = glm::dot(c.b - c.a, box.axes[i]);
    }
    float lo = 0.0f, hi = 1.0f;
    // The grown box has square corners, so it holds points farther from the box than the radius.
    // Passing this test therefore proves nothing yet.
    for (int i = 0; i < 3; ++i)
        if (!clipSlab(pa[i], d[i], box.halfExtents[i] + c.radius, lo, hi)) return false;
    // Clips copies, because the search below still needs the range inside the grown box.
    float in0 = lo, in1 = hi;
    bool through = true;
    for (int i = 0; i < 3 && through; ++i) through = clipSlab(pa[i], d[i], box.halfExtents[i], in0, in1);
    if (through) return true;

    float r2 = c.radius * c.radius;
    Vec3 ab = c.b - c.a;
    auto f = [&](float t) { return boxPointDistSq(box, c.a + ab * t); };
    constexpr float kInvPhi = 0.6180339887f;
    // With golden ratio spacing one of the two inner points serves again in the next round, so
    // each round measures only one new distance.
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // The search only samples inner points, so the ends of the range are tested here.
    if (f(lo) <= r2 || f(hi) <= r2) return true;
    // Each round keeps 0.618 of the range, so a full range of 1 falls below 1e-6 after 29 rounds.
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        // By convexity the minimum cannot lie beyond the worse of the two points, so that end is
        // cut off.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    return std::min(f1, f2) <= r2;
}

// Separating axis test of two oriented boxes: 3 + 3 face axes and 9 edge cross products.
bool boxBox(const WorldShape& A, const WorldShape& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]) + 1e-5f;  // edges nearly parallel: cross products vanish
        }
    Vec3 d = B.center - A.center;
    float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
    const Vec3& a = A.halfExtents;
    const Vec3& b = B.halfExtents;
    for (int i = 0; i < 3; ++i) {
        // Each box's reach along the axis: A's is its own half extent, while B's adds up the
        // shares of its three axes. A gap shows when the centers lie farther apart than both
        // together.
        float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            // The cross product axis is not unit length, but both sides of the comparison scale
            // with it, so no normalizing is needed.
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    // Convex boxes with no separating axis among these 15 must meet.
    return true;
}

} // namespace

bool shapesOverlap(const WorldShape& s, const WorldShape& t) {
    // The cases below count on the order Sphere, Box, Capsule and handle just one order of each
    // pair. A swapped pair is in order, so this recurses at most once.
    if (s.kind > t.kind) return shapesOverlap(t, s);
    switch (s.kind) {
    case ColliderKind::Sphere:
        switch (t.kind) {
        case ColliderKind::Sphere: return sphereSphere(s, t);
        case ColliderKind::Box: return sphereBox(s, t);
        case ColliderKind::Capsule: return sphereCapsule(s, t);
        }
        break;
    case ColliderKind::Box:
        return t.kind == ColliderKind::Box ? boxBox(s, t) : boxCapsule(s, t);
    case ColliderKind::Capsule:
        return capsuleCapsule(s, t);
    }
    return false;
}

} // namespace engine
