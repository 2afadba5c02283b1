#pragma once

namespace engine {
class SceneObject;
class TemplateRegistry;
}

namespace content::templates {

// Every screen of the table (game/screens/screens.inc) under its template name, and the coins
// that fly to the counter.
void registerScreenTemplates(engine::TemplateRegistry& registry);

// Each screen's template, built in the screen's own folder (<name>_template.cpp).
namespace screens {
#define SCREEN(field, key, name) void build##name(engine::SceneObject& root);
#include "game/screens/screens.inc"
#undef SCREEN
void buildCoinsRewardEffect(engine::SceneObject& root);
} // namespace screens

} // namespace content::templates
