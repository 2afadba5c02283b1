#pragma once

#include <vector>

#include "engine/engine.h"
#include "game/world/path/path_script.h"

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
    void setFrameTime(float dt) { engine.time().advance(dt); }
};
