#pragma once

namespace engine {
class ComponentRegistry;
}

// The designer fields of the scripts that run the start-up scene and the level scenes.
void registerFlowComponents(engine::ComponentRegistry& registry);
