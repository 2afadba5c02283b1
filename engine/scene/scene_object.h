/*
 * Holds the scene graph node and the typed lookups over it. Components and children are owned
 * through unique_ptr, so references to them survive growth of the lists. Lookups walk those lists
 * and the parent links and pass over components marked destroyed, which can still be in memory.
 * World and Transform change the links directly as friends, and they keep parent_, scene_ and the
 * owning list in step.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

// A node of the scene graph: name, layer, activation, a transform and components. Objects are
// owned by their parent, or by their scene when they are roots; create them through World.
class SceneObject {
public:
    // The new object has no scene, parent or owner until World places it.
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0 to 31
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }

    // Outside a construction, on an active object, awake and onEnable run before this returns, so
    // fields set on the result come too late for them. Throws std::logic_error on a destroyed
    // object.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Returns the earliest added match, or null. The dynamic_cast lets T be a base class or an
    // interface.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // Appends to out without clearing it.
    template <class T> void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive object has no active descendants, so the whole branch can be skipped.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents(out);
        for (auto& child : children_) child->getComponentsInChildren(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T> T* getComponentInParent() const {
        // Activation is not checked here, so inactive ancestors count too.
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    void attach(std::unique_ptr<Component> component);
    void refreshActivation(bool parentActive);

    World& world_;
    std::string name_;
    int layer_ = 0;
    // The object's own switch; it takes effect while the parent is active in the hierarchy as
    // well.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in an active hierarchy
    // Set by World's teardown before the memory is freed, so hooks still running can tell.
    bool destroyed_ = false;
    // Descendants carry the same scene as their root, so moving a root means updating its subtree.
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    // Members are destroyed in reverse order: children first, then components, while the transform
    // still exists.
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

// These bodies need the complete SceneObject, so they follow it here.
template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return object_->getComponentInParent<T>(); }

} // namespace engine
