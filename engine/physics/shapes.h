#pragma once

#include "engine/core/math.h"

namespace engine {

enum class ColliderKind { Sphere, Box, Capsule };

// Axis-aligned bounds in world space, used by the broad phase.
struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

// A collider's shape placed in the world (its object's transform, scale included).
//   Sphere:  center, radius.
//   Box:     center, axes (unit, the box's own x/y/z in the world), halfExtents along them.
//   Capsule: the segment a-b between the centres of its caps, radius.
struct WorldShape {
    ColliderKind kind = ColliderKind::Sphere;
    Vec3 center{0.0f};
    Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 halfExtents{0.0f};
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
    Aabb bounds;
};

// Touching counts as overlapping.
bool shapesOverlap(const WorldShape& s, const WorldShape& t);

} // namespace engine
