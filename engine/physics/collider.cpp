/*
 * Turns a collider's local fields and its object's world matrix into a world shape with bounds,
 * and joins or leaves the trigger system as the collider is enabled, disabled or destroyed. The
 * subclass places the shape, then computeWorldShape derives the bounds from it. worldShape and
 * overlaps work afresh, while currentWorldShape reuses its kept copy until the object moves or a
 * field changes.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/trigger_system.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// The column `i` of the matrix as a unit axis and its length (the scale along it).
float axisOf(const Mat4& m, int i, Vec3& axis) {
    Vec3 column(m[i]);
    float len = glm::length(column);
    // An axis scaled to nothing has no direction, so the matching unit axis replaces it and no NaN
    // spreads.
    axis = len > 1e-12f ? column / len : Vec3(i == 0, i == 1, i == 2);
    return len;
}

Vec3 placePoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

} // namespace

WorldShape Collider::worldShape() const {
    WorldShape s;
    computeWorldShape(s);
    return s;
}

void Collider::computeWorldShape(WorldShape& out) const {
    out.kind = kind();
    placeShape(sceneObject().transform().localToWorldMatrix(), out);
    switch (out.kind) {
    case ColliderKind::Sphere:
        out.bounds = {out.center - Vec3(out.radius), out.center + Vec3(out.radius)};
        break;
    case ColliderKind::Box: {
        // A unit cube turned 45 degrees about y reaches 0.5 * 0.707 twice along x, so 0.707 in
        // all.
        Vec3 reach(0.0f);
        for (int i = 0; i < 3; ++i) reach += glm::abs(out.axes[i]) * out.halfExtents[i];
        out.bounds = {out.center - reach, out.center + reach};
        break;
    }
    case ColliderKind::Capsule:
        out.bounds = {glm::min(out.a, out.b) - Vec3(out.radius), glm::max(out.a, out.b) + Vec3(out.radius)};
        break;
    }
}

const WorldShape& Collider::currentWorldShape() {
    const Transform& t = sceneObject().transform();
    const ShapeFields fields = shapeFields();
    if (kept_ && moves_ == t.moveCount() && fields_ == fields) return shape_;
    computeWorldShape(shape_);  // reads the world matrix, so the count below is current
    moves_ = t.moveCount();
    fields_ = fields;
    kept_ = true;
    return shape_;
}

bool Collider::overlaps(const Collider& other) const {
    WorldShape a, b;
    computeWorldShape(a);
    other.computeWorldShape(b);
    return a.bounds.overlaps(b.bounds) && shapesOverlap(a, b);
}

void Collider::onEnable() { engine().system<TriggerSystem>().add(*this); }
void Collider::onDisable() { leaveSystem(); }
void Collider::onDestroy() { leaveSystem(); }

void Collider::leaveSystem() {
    // Destroying a disabled collider comes here a second time and finds nothing to do.
    if (slot_ < 0) return;
    if (auto* system = engine().findSystem<TriggerSystem>()) system->remove(*this);
    slot_ = -1;
}

void SphereCollider::placeShape(const Mat4& m, WorldShape& out) const {
    Vec3 axis;
    // The largest scale wins so the sphere stays round: radius 0.5 under scale (1, 2, 1) becomes
    // 1.
    float scale = std::max({axisOf(m, 0, axis), axisOf(m, 1, axis), axisOf(m, 2, axis)});
    out.center = placePoint(m, center);
    out.radius = std::abs(radius) * scale;
}

void BoxCollider::placeShape(const Mat4& m, WorldShape& out) const {
    out.center = placePoint(m, center);
    for (int i = 0; i < 3; ++i) out.halfExtents[i] = 0.5f * std::abs(size[i]) * axisOf(m, i, out.axes[i]);
}

void CapsuleCollider::placeShape(const Mat4& m, WorldShape& out) const {
    int along = static_cast<int>(direction);
    Vec3 axis, unused;
    float lengthScale = axisOf(m, along, axis);
    float radiusScale = std::max(axisOf(m, (along + 1) % 3, unused), axisOf(m, (along + 2) % 3, unused));
    out.center = placePoint(m, center);
    out.radius = std::abs(radius) * radiusScale;
    // The height includes the caps: height 2 with radius 0.5 leaves 0.5 either side of the center.
    // A height below the diameter gives zero, and the capsule becomes a sphere.
    float half = std::max(0.0f, 0.5f * std::abs(height) * lengthScale - out.radius);
    out.a = out.center - axis * half;
    out.b = out.center + axis * half;
}

} // namespace engine
