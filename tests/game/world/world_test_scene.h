#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/content/component_registry.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "game/world/path/path_script.h"
#include "game/world/world_registry.h"

// A controller that shows which trigger fired last: every trigger leads from any state to a state
// of its own name, so after a frame the current state names it. `states` are extra states that
// code plays directly; the first state ("Idle") is the default.
inline std::shared_ptr<engine::AnimatorController> recordingController(const std::vector<std::string>& triggers,
                                                                       const std::vector<std::string>& states = {},
                                                                       const std::vector<std::string>& bools = {}) {
    auto controller = std::make_shared<engine::AnimatorController>("Recording");
    engine::AnimatorLayer& layer = controller->addLayer("Base");
    engine::AnimationClip still{"still", 1.0f, true, {}};
    layer.addState("Idle", still);
    for (const std::string& s : states)
        if (s != "Idle") layer.addState(s, still);
    for (const std::string& t : triggers) {
        controller->addTrigger(t);
        layer.addState(t, still);
        layer.addAnyStateTransition(t).whenTrigger(t).toSelf();
    }
    for (const std::string& b : bools) controller->addBool(b);
    return controller;
}

// A level-sized world built in code: an engine and a path object with its PathScript.
struct WorldTestScene {
    engine::Engine engine;
    engine::World& world = engine.world();

    // A path through `points` (automatic handles), on an object named "Path".
    PathScript& makePath(const std::vector<glm::vec3>& points, bool closed = false) {
        engine::SceneObject& object = world.createObject("Path");
        PathScript& path = object.addComponent<PathScript>();
        path.bezierPath.anchors = points;
        path.bezierPath.closed = closed;
        return path;
    }
    // Straight along +z at `height`.
    PathScript& makeStraightPath(float length, float height = 0.0f) {
        return makePath({{0.0f, height, 0.0f}, {0.0f, height, length}});
    }
    // Runs one frame of `dt` seconds.
    void frame(float dt = 1.0f / 60.0f) { engine.step(dt); }
    // Sets the frame time without running a frame, for code that reads it directly.
    void setFrameTime(float dt) { engine.time().advance(dt, dt); }
    // What the world components' declarations say of `object` as it stands, "" when fine.
    std::string problemIn(const engine::SceneObject& object) {
        if (registry.size() == 0) registerWorldComponents(registry);
        return registry.problemIn(object, templates);
    }

private:
    engine::ComponentRegistry registry;
    engine::TemplateRegistry templates;
};
