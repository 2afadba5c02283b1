#pragma once

#include "engine/content/component_registry.h"
#include "engine/content/template_registry.h"

namespace content {

// What a level scene file may name: the world's components and the designer's templates.
struct LevelRegistries {
    engine::ComponentRegistry components;
    engine::TemplateRegistry templates;
};

// Filled on first use and kept for the process; main thread only.
const LevelRegistries& levelRegistries();

} // namespace content
