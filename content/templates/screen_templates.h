/*
 * Declares the function that adds the screen templates to a registry.
 */
#pragma once

namespace engine {
class TemplateRegistry;
}

namespace content::templates {

void registerScreenTemplates(engine::TemplateRegistry& registry);

} // namespace content::templates
