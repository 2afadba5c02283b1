/*
 * Fills a level's two registries: components from the world and flow sets, templates from the
 * content templates.
 */
#include "content/level_registries.h"

#include "content/templates/templates.h"
#include "game/flow/flow_registry.h"
#include "game/world/world_registry.h"

namespace content {

LevelRegistries::LevelRegistries() {
    registerWorldComponents(components);
    registerFlowComponents(components);
    templates::registerTemplates(templates);
}

} // namespace content
