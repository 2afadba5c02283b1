#pragma once

namespace engine {
class ComponentRegistry;
}

// The world's components with the fields the level designer sets in scene files and templates.
void registerWorldComponents(engine::ComponentRegistry& registry);
