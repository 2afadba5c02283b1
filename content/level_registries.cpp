#include "content/level_registries.h"

#include "content/templates/templates.h"
#include "game/flow/flow_registry.h"
#include "game/world/world_registry.h"

namespace content {

const LevelRegistries& levelRegistries() {
    static const LevelRegistries& registries = []() -> const LevelRegistries& {
        static LevelRegistries r;
        registerWorldComponents(r.components);
        registerFlowComponents(r.components);
        content::templates::registerTemplates(r.templates);
        return r;
    }();
    return registries;
}

} // namespace content
