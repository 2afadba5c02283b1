/*
 * Turns changes of activation into component hooks. Both attaching a component and re-evaluating a
 * subtree follow one path: awake once, then onEnable while the component is enabled and its object
 * is active in the hierarchy, then a place in the world's start queue. While the world is
 * constructing, an attached component is merely stored, and its hooks run when the construction
 * ends.
 */
#include "engine/scene/scene_object.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("SceneObject '" + name_ + "': layer " + std::to_string(layer) + " is not in 0 to 31");
    layer_ = layer;
}

// The first setLayer call checks the range, so a bad layer throws before the subtree has changed.
void SceneObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto& c : children_) c->setLayerRecursively(layer);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_.constructing() && !activeInHierarchy_) return;  // settled when construction ends
    refreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    if (destroyed_) throw std::logic_error("addComponent on destroyed object '" + name_ + "'");
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    if (world_.constructing()) {
        // This object may have been active before the construction began, so it is listed itself;
        // an object still inactive is settled through the root it was made as.
        if (activeInHierarchy_) world_.constructionRoots_.push_back(this);
        return;
    }
    if (activeInHierarchy_) {
        c.awoken_ = true;
        world_.registerComponent(c);
        c.awake();
        // awake may have disabled or destroyed the component, or toggled the object, in which case
        // a nested refreshActivation has already made it live.
        if (c.enabled_ && activeInHierarchy_ && !c.destroyed_ && !c.live_) {
            c.live_ = true;
            c.onEnable();
        }
        world_.queueStart(c);
    }
}

void SceneObject::refreshActivation(bool parentActive) {
    if (destroyed_) return;
    bool active = parentActive && activeSelf_;
    activeInHierarchy_ = active;
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (active) {
            if (!c.awoken_) {
                // Set before the hook, so that a walk started from inside awake does not awake it
                // again.
                c.awoken_ = true;
                world_.registerComponent(c);
                c.awake();
            }
            if (c.enabled_ && !c.live_ && activeInHierarchy_) {
                c.live_ = true;
                c.onEnable();
                world_.queueStart(c);
            }
        } else if (c.live_) {
            c.live_ = false;
            world_.stopTasksOf(c);
            c.onDisable();
        }
        if (activeInHierarchy_ != active) return;  // a hook changed our activation; it redid this walk
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActivation(activeInHierarchy_);
}

SceneObject* Scene::find(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

} // namespace engine
