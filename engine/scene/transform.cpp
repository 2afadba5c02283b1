/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them through the parent chain. Setters of world values convert to the parent's space and end in
 * the local setters, which mark the subtree dirty; reading a matrix then recomputes the dirty part
 * of the chain upwards. Reparenting also moves ownership between child and root lists and
 * re-evaluates activation.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

std::size_t Transform::childCount() const { return owner_.children_.size(); }

Transform& Transform::child(std::size_t index) const {
    if (index >= owner_.children_.size()) throw std::out_of_range("Transform::child: index out of range");
    return owner_.children_[index]->transform_;
}

// For "arm/hand" this takes the first child named "arm", then its first child named "hand". There
// is no backtracking: if that "arm" has no "hand", a second "arm" is not tried. An empty path
// gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : at->owner_.children_)
            if (c->name_ == part) { next = &c->transform_; break; }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// A transform counts as a child of itself, which also makes setParent refuse to put an object
// under itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = &owner_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* target = newParent ? &newParent->owner_ : nullptr;
    if (target == owner_.parent_ && (target || owner_.scene_)) return;
    if (newParent && newParent->isChildOf(*this))
        throw std::invalid_argument("Transform::setParent: '" + owner_.name_ + "' cannot become its own descendant");

    // World values are read through parent_, so they must be taken before the link changes.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    // Detach from the current owner.
    std::unique_ptr<SceneObject> self;
    auto takeFrom = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &owner_; });
        // Ownership moves to self before the erase, which would otherwise destroy the object.
        if (it != list.end()) { self = std::move(*it); list.erase(it); }
    };
    if (owner_.parent_) takeFrom(owner_.parent_->children_);
    else if (owner_.scene_) takeFrom(owner_.scene_->roots_);
    if (!self) throw std::logic_error("Transform::setParent: object '" + owner_.name_ + "' has no owner");

    owner_.parent_ = target;
    if (target) {
        owner_.scene_ = target->scene_;
        target->children_.push_back(std::move(self));
    } else {
        Scene* scene = owner_.scene_ ? owner_.scene_ : &owner_.world_.activeScene();
        owner_.scene_ = scene;
        scene->roots_.push_back(std::move(self));
    }
    // Children follow into the new scene.
    auto fixScene = [](auto& fix, SceneObject& o) -> void {
        for (auto& c : o.children_) { c->scene_ = o.scene_; fix(fix, *c); }
    };
    fixScene(fixScene, owner_);

    if (worldPositionStays) {
        if (target) {
            const Transform& p = target->transform_;
            Quat parentRot = p.rotation();
            Vec3 parentScale = p.lossyScale();
            // The parent's matrix maps local to world, so its inverse gives the local position
            // that keeps the object where it was.
            localPosition_ = p.inverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
            // With a world scale of 3, a parent scale of 2 gives 1.5 and one of -2 gives -1.5,
            // which multiplies back to 3. A parent scale of 0 gives 0, since its sign is 0 and the
            // floor keeps the division finite.
            localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values are kept, because the new parent changes the world matrix.
    markDirty();
    if (!owner_.world_.constructing())
        owner_.refreshActivation(target ? target->activeInHierarchy_ : true);
}

void Transform::setLocalPosition(const Vec3& p) { localPosition_ = p; markDirty(); }
void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); markDirty(); }
void Transform::setLocalScale(const Vec3& s) { localScale_ = s; markDirty(); }

void Transform::markDirty() {
    // A clean transform implies clean ancestors, so a dirty one already has dirty descendants.
    if (dirty_) return;
    dirty_ = true;
    ++moves_;
    for (auto& c : owner_.children_) c->transform_.markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applies scale first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        const Transform* p = parent();
        // Going through the parent's own method cleans it too, which keeps the rule that
        // markDirty's early return depends on.
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

// Composes the local rotations instead of decomposing the matrix, so scale cannot distort the
// result.
Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

// Multiplies axis by axis and ignores rotation. A parent scaled (2, 1, 1) over a child turned 90
// degrees about z still reports (2, 1, 1), although the child's y axis is the one stretched.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    const Transform* par = parent();
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::rotate(const Vec3& degrees, bool worldSpace) { rotate(quatFromEuler(degrees), worldSpace); }

void Transform::rotate(const Quat& delta, bool worldSpace) {
    // A delta on the left turns about the world's axes, one on the right about the object's own.
    if (worldSpace) setRotation(delta * rotation());
    else setLocalRotation(localRotation_ * delta);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    Vec3 pos = position();
    // Swings the offset from the point: half a turn about y around the origin takes (1, 0, 0) to
    // (-1, 0, 0). The rotation is then turned by the same amount.
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
    // Without worldSpace, delta follows the object's own axes but is not scaled.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // With the target practically at this position there is no direction to face, so the rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

} // namespace engine
