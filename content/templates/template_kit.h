#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/content/template_registry.h"

namespace engine {
class SceneObject;
}

// What the template files share.
namespace content::templates {

inline void addTemplate(engine::TemplateRegistry& registry, std::string_view name,
                        std::function<void(engine::SceneObject& root)> build) {
    registry.add(std::string(name), std::move(build));
}

// The node of a model at `path` below `root`; throws std::logic_error naming the template and the
// path when the model has none (a model changed under its template).
engine::SceneObject& nodeOf(engine::SceneObject& root, std::string_view path);

// Each file of templates adds its own.
void registerBallTemplates(engine::TemplateRegistry& registry);
void registerGoalTemplates(engine::TemplateRegistry& registry);
void registerEnemyTemplates(engine::TemplateRegistry& registry);
void registerBonusTemplates(engine::TemplateRegistry& registry);
void registerLevelTemplates(engine::TemplateRegistry& registry);
void registerShopTemplates(engine::TemplateRegistry& registry);

} // namespace content::templates
