// The goal and the crowd it fills its stands with.
#include <stdexcept>
#include <string>

#include "content/models/figure_clips.h"
#include "content/models/figures.h"
#include "content/models/goal.h"
#include "content/templates/effects.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/model/game_constants.h"
#include "game/world/goal/goal_script.h"

namespace content::templates {

namespace {

using engine::SceneObject;
using engine::Vec3;

void buildGoal(SceneObject& root, const engine::TemplateRegistry& registry) {
    root.setLayer(GameConstants::LEVEL_COMPLETED_LAYER);
    models::buildGoalModel(root);
    auto& animator = root.addComponent<engine::Animator>(models::goalController());

    // Across the road under the arch; the ball touches it as it rolls through.
    auto& trigger = root.addComponent<engine::BoxCollider>();
    trigger.size = Vec3(2.6f, 2.0f, 0.4f);
    trigger.center = Vec3(0.0f, 1.0f, 0.0f);
    trigger.isTrigger = true;

    auto& goal = root.addComponent<GoalScript>();
    goal.goalAnimatorController = &animator;
    goal.confettiBlast = &addConfettiBlast(nodeOf(root, "ConfettiBlast"), models::confettiColors());
    goal.confettiSpray1 = &addConfettiSpray(nodeOf(root, "ConfettiSprayL"), models::confettiColors());
    goal.confettiSpray2 = &addConfettiSpray(nodeOf(root, "ConfettiSprayR"), models::confettiColors());
    for (std::string_view name : kSpectatorTemplates) goal.spectatorTemplates.push_back(registry.get(name));
    for (std::string_view row : models::goalSpectatorRowNames())
        goal.spectatorsRows.push_back(&nodeOf(root, row).transform());
}

// A fan of the crowd: the animator on the root plays the idle and cheering states. No collider:
// the crowd stands off the road, on the goal's stands.
void buildSpectator(SceneObject& root, models::SpectatorKind kind) {
    models::buildSpectatorModel(root, kind);
    root.addComponent<engine::Animator>(models::figureController()).cullWhenOffscreen = true;
    auto& shadow = root.addComponent<engine::BlobShadow>();
    shadow.radius = 0.32f * models::spectatorStyle(kind).scale;
    shadow.opacity = 0.35f;
}

} // namespace

void registerGoalTemplates(engine::TemplateRegistry& registry) {
    addTemplate(registry, kGoal, [&registry](SceneObject& root) { buildGoal(root, registry); });
    for (std::size_t i = 0; i < kSpectatorTemplates.size(); ++i) {
        const models::SpectatorKind kind = models::kSpectatorKinds[i];
        addTemplate(registry, kSpectatorTemplates[i], [kind](SceneObject& root) { buildSpectator(root, kind); });
    }
}

} // namespace content::templates
