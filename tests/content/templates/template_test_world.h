/*
 * Gives tests a world they step by hand, with no window or real clock. A test derives from it,
 * makes a path first if its templates build along one, makes the templates, calls frames() so that
 * components start and move, and then reads their state or the log.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/templates/templates.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/world/path/path_script.h"

// A headless engine with every template registered.
struct TemplateTestWorld {
    // Order matters: `world` refers into `engine`, so it comes after it, and the registry outlives
    // both.
    engine::TemplateRegistry registry;
    engine::Engine engine;
    engine::World& world = engine.world();

    TemplateTestWorld() {
        content::templates::registerTemplates(registry);
        engine::Log::setQuiet(true);
        // The log is shared by the whole process, so lines from earlier tests are dropped here.
        engine::Log::clearRecent();
    }
    ~TemplateTestWorld() { engine::Log::setQuiet(false); }

    engine::SceneObject& make(std::string_view name, engine::Vec3 position = engine::Vec3(0.0f)) {
        engine::SceneObject& object = world.instantiate(registry.get(name));
        object.transform().setPosition(position);
        return object;
    }
    // Straight along +z on the ground.
    PathScript& makeStraightPath(float length) {
        PathScript& path = world.createObject("Path").addComponent<PathScript>();
        path.bezierPath.anchors = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, length}};
        return path;
    }
    void frames(int count, float dt = 1.0f / 60.0f) {
        // Steps are fixed, so 30 frames are half a second on any machine.
        for (int i = 0; i < count; ++i) engine.step(dt);
    }
    // Log lines written since the world was made that contain `text`.
    static std::vector<std::string> logLinesWith(std::string_view text) {
        std::vector<std::string> found;
        for (const std::string& line : engine::Log::recent())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
};
