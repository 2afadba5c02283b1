#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Engine;
class Collider;

using TaskId = std::uint64_t;

// Behaviour attached to a scene object. The engine calls the lifecycle hooks in the frame order:
// awake on creation, onEnable/onDisable as the component becomes active or inactive, start before
// its first update, update and lateUpdate every frame while active, onDestroy when removed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Frame time of the current frame in seconds of game time.
    float deltaTime() const;

    // Runs the routine at once up to its first wait.
    TaskId startTask(Routine routine);
    TaskId invokeAfter(float seconds, std::function<void()> action);
    void stopTask(TaskId id);
    void stopAllTasks();

    // Lifecycle hooks, called by the engine only.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions tell the world the component has no per-frame work, so it stops
    // calling them: thousands of props cost nothing per frame.
    virtual void update() { updates_ = false; }
    virtual void lateUpdate() { lateUpdates_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // onEnable delivered and not yet onDisable
    bool destroyed_ = false;
    bool queuedForStart_ = false;
    bool updates_ = true;
    bool lateUpdates_ = true;
    std::size_t registryIndex_ = 0;
    std::size_t updateIndex_ = 0;      // in the world's list of components that update
    std::size_t lateUpdateIndex_ = 0;  // ... and of those that late-update
};

} // namespace engine
