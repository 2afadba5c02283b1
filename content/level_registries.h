#pragma once

#include "engine/content/component_registry.h"
#include "engine/content/template_registry.h"

namespace content {

// What a level scene file may name: the world's components and the designer's templates. Made
// by whoever loads levels and handed on; it must outlive the scenes loaded with it.
struct LevelRegistries {
    LevelRegistries();

    engine::ComponentRegistry components;
    // Checked by the components' declarations whenever one is built.
    engine::TemplateRegistry templates{components};
};

} // namespace content
