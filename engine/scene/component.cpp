/*
 * Connects a component to its object, world and engine, and delivers onEnable and onDisable when
 * its enabled flag changes. The accessors reach everything through object_, which is null until
 * the component is attached, so they must not be used in a constructor. Tasks are handed to the
 * world with this component as their owner, which lets them be stopped together.
 */
#include "engine/scene/component.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
Engine& Component::engine() const { return object_->world().engine(); }
float Component::deltaTime() const { return engine().time().deltaTime(); }

// Checks object_ before using it, so an unattached component answers false where the accessors
// above would dereference null.
bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag is stored even when no hook can run yet, so a change made before awake or on an
    // inactive object is kept.
    enabled_ = enabled;
    // awoken_ is tested first, so a component that has not awoken returns before object_ is
    // touched.
    if (!awoken_ || destroyed_ || !object_->activeInHierarchy()) return;
    if (enabled && !live_) {
        // live_ changes before the hook runs, so a setEnabled call made inside the hook sees the
        // new state. Together with the checks on it, this keeps onEnable and onDisable
        // alternating.
        live_ = true;
        onEnable();
        // Queued after onEnable, so that hook has already run when start is called.
        world().queueStart(*this);
    } else if (!enabled && live_) {
        live_ = false;
        onDisable();
    }
}

TaskId Component::startTask(Routine routine) { return world().startTask(*this, std::move(routine)); }

TaskId Component::invokeAfter(float seconds, std::function<void()> action) {
    // The delay and the action are parameters, not captures: a coroutine copies its parameters
    // into its own frame, while captures would stay in this lambda object, which is gone once
    // invokeAfter returns and before the wait ends.
    auto run = [](float wait, std::function<void()> f) -> Routine {
        co_await WaitSeconds{wait};
        f();
    };
    return startTask(run(seconds, std::move(action)));
}

void Component::stopTask(TaskId id) { world().stopTask(id); }
// Reaches the tasks begun through startTask and invokeAfter, as both register this component as
// the owner.
void Component::stopAllTasks() { world().stopTasksOf(*this); }

} // namespace engine
