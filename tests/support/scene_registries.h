#pragma once

// What the scene file tests and the scene file fuzz target parse against: component types of
// their own, and templates, registered the way the game registers its own.

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/content/component_fields.h"
#include "engine/content/template_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace testsupport {

struct SceneRegistries {
    engine::ComponentRegistry components;
    engine::TemplateRegistry templates;

    SceneRegistries(void (*registerTypes)(engine::ComponentRegistry&),
                    void (*registerTemplates)(engine::TemplateRegistry&)) {
        registerTypes(components);
        registerTemplates(templates);
    }
};

// "Bar": a root that `dressBar` gives its components, with children Pivot/Tip. "Plain": an empty
// root. "Broken": throws `brokenReason` while building.
inline void addSceneTestTemplates(engine::TemplateRegistry& t,
                                  const std::function<void(engine::SceneObject&)>& dressBar,
                                  const std::string& brokenReason) {
    t.add("Bar", [dressBar](engine::SceneObject& root) {
        dressBar(root);
        auto& pivot = root.world().createObject("Pivot", &root.transform());
        root.world().createObject("Tip", &pivot.transform());
    });
    t.add("Plain", [](engine::SceneObject&) {});
    t.add("Broken", [brokenReason](engine::SceneObject&) { throw std::runtime_error(brokenReason); });
}

} // namespace testsupport
