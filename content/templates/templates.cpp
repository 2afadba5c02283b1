/*
 * Turns a failed node lookup into an exception and fills a registry by handing it to seven group
 * functions in turn.
 */
#include "content/templates/templates.h"
#include "content/templates/screen_templates.h"

#include "content/templates/template_kit.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content::templates {

engine::SceneObject& nodeOf(engine::SceneObject& root, std::string_view path) {
    engine::Transform* node = root.transform().find(path);
    // find gives null for a path the model lacks, and throwing here names the culprit before
    // anything dereferences that null.
    if (!node)
        throw std::logic_error("template '" + root.name() + "': the model has no node '" + std::string(path) + "'");
    return node->sceneObject();
}

void registerTemplates(engine::TemplateRegistry& registry) {
    registerBallTemplates(registry);
    registerGoalTemplates(registry);
    registerEnemyTemplates(registry);
    registerBonusTemplates(registry);
    registerLevelTemplates(registry);
    registerScreenTemplates(registry);
    registerShopTemplates(registry);
}

} // namespace content::templates
