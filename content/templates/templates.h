#pragma once

namespace engine {
class TemplateRegistry;
}

namespace content::templates {

// Adds every template named in template_names.h. Templates that hold others (the catalogue, the
// goal's crowd, the coin line) take them from `registry` when they are built, so the registry
// must outlive their instances (the shared one lives as long as the game).
void registerTemplates(engine::TemplateRegistry& registry);

} // namespace content::templates
