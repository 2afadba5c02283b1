#pragma once

#include "engine/physics/shapes.h"
#include "engine/scene/component.h"

namespace engine {

class TriggerSystem;

// A trigger volume on a scene object. Its world shape follows the object's transform, scale
// included. Two colliders meet when both are enabled on active objects, their layers may meet
// (TriggerSystem's layer matrix) and at least one of them is a trigger; the engine has no solid
// response, so a non-trigger collider only matters as the other side of a trigger.
class Collider : public Component {
public:
    // Designer fields.
    Vec3 center{0.0f};     // in the object's local space
    bool isTrigger = true;

    virtual ColliderKind kind() const = 0;
    // The shape where the object stands now.
    WorldShape worldShape() const;
    // Whether the two shapes overlap where their objects stand now (ignores layers and flags).
    bool overlaps(const Collider& other) const;

    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

protected:
    // The designer fields a shape is made from, so a kept shape can tell it is stale.
    struct ShapeFields {
        Vec3 center{0.0f};
        Vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 0;
        bool operator==(const ShapeFields&) const = default;
    };
    virtual ShapeFields shapeFields() const = 0;
    // Fills every field of `out` but `bounds` from the object's local-to-world matrix.
    virtual void placeShape(const Mat4& localToWorld, WorldShape& out) const = 0;

private:
    friend class TriggerSystem;
    void computeWorldShape(WorldShape& out) const;
    // The world shape, worked out again only when the object or its fields changed since the
    // last call: most colliders (coins, posts) never move.
    const WorldShape& currentWorldShape();
    void leaveSystem();

    int slot_ = -1;  // index in the trigger system, -1 when not registered
    bool kept_ = false;  // `shape_` was made for `fields_` at `moves_`
    std::uint32_t moves_ = 0;
    ShapeFields fields_;
    WorldShape shape_;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    ColliderKind kind() const override { return ColliderKind::Sphere; }

protected:
    ShapeFields shapeFields() const override { return {center, Vec3(0.0f), radius, 0.0f, 0}; }
    void placeShape(const Mat4& localToWorld, WorldShape& out) const override;
};

class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};  // full edge lengths in local units
    ColliderKind kind() const override { return ColliderKind::Box; }

protected:
    ShapeFields shapeFields() const override { return {center, size, 0.0f, 0.0f, 0}; }
    void placeShape(const Mat4& localToWorld, WorldShape& out) const override;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// A capsule along one local axis; `height` is the full length, caps included.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
    ColliderKind kind() const override { return ColliderKind::Capsule; }

protected:
    ShapeFields shapeFields() const override { return {center, Vec3(0.0f), radius, height, static_cast<int>(direction)}; }
    void placeShape(const Mat4& localToWorld, WorldShape& out) const override;
};

} // namespace engine
