#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The world matrix is
// cached and recomputed only after this transform or an ancestor changed.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }

    Transform* parent() const;
    // Moves the object under `parent` (nullptr: the root of its scene).
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    // A descendant by name, or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    const Mat4& localToWorldMatrix() const;
    // Counts the moves of this transform or an ancestor since its world matrix was last read: a
    // value derived from that matrix is current while this count stays what it was then.
    std::uint32_t moveCount() const { return moves_; }
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }

    // Turns by Euler angles (degrees), or by a quaternion, about the object's own axes or the world's.
    void rotate(const Vec3& degrees, bool worldSpace = false);
    void rotate(const Quat& delta, bool worldSpace = false);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& delta, bool worldSpace = false);
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

private:
    void markDirty();

    SceneObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint32_t moves_ = 0;
};

} // namespace engine
