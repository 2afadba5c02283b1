#include "content/level_registries.h"

#include "content/templates/templates.h"
#include "game/world/world_registry.h"

namespace content {

LevelRegistries::LevelRegistries() {
    registerWorldComponents(components);
    templates::registerTemplates(templates);
}

} // namespace content
