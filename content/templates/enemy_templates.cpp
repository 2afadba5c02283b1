// Obstacles and the characters of the course. Every collider is a trigger on the enemy layer
// and a little smaller than what it covers: a graze the player cannot see is not a hit.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "content/models/figure_clips.h"
#include "content/models/figures.h"
#include "content/models/obstacles.h"
#include "content/templates/template_kit.h"
#include "content/templates/template_names.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/model/game_constants.h"
#include "game/world/enemies/box_glove_enemy_script.h"
#include "game/world/enemies/default_enemy_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"

namespace content::templates {

namespace {

using engine::SceneObject;
using engine::Vec3;

engine::BoxCollider& addBox(SceneObject& object, Vec3 size, Vec3 center) {
    object.setLayer(GameConstants::ENEMY_LAYER);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = size;
    box.center = center;
    box.isTrigger = true;
    return box;
}

engine::CapsuleCollider& addCapsule(SceneObject& object, float radius, float height, Vec3 center) {
    object.setLayer(GameConstants::ENEMY_LAYER);
    auto& capsule = object.addComponent<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.center = center;
    capsule.isTrigger = true;
    return capsule;
}

void buildObstacle(SceneObject& root, models::ObstacleKind kind) {
    models::buildObstacleModel(kind, root);
    switch (kind) {
    case models::ObstacleKind::Cone:  // 0.75 tall, 0.46 across at the foot, narrowing upwards
        addCapsule(root, 0.16f, 0.56f, Vec3(0.0f, 0.28f, 0.0f));
        break;
    case models::ObstacleKind::Block:  // 1.2 x 0.7 x 0.6
        addBox(root, Vec3(1.14f, 0.64f, 0.54f), Vec3(0.0f, 0.34f, 0.0f));
        break;
    case models::ObstacleKind::Spikes:  // a plate 1.2 x 0.6 with spikes up to 0.5
        addBox(root, Vec3(1.1f, 0.4f, 0.5f), Vec3(0.0f, 0.2f, 0.0f));
        break;
    case models::ObstacleKind::Barrier:  // a board 1.8 wide at 0.43 to 0.73 on two posts
        addBox(root, Vec3(1.74f, 0.28f, 0.1f), Vec3(0.0f, 0.58f, 0.0f));
        break;
    }
    root.addComponent<DefaultEnemyScript>();
}

// The glove punches along +x out of its post. Its animator answers "start" by starting the punch
// over, so a MultipleEnemiesControllerScript keeps a group of gloves in step.
void buildBoxGlove(SceneObject& root) {
    root.setLayer(GameConstants::ENEMY_LAYER);
    models::buildBoxGloveModel(root);
    root.addComponent<engine::Animator>(models::boxGloveController());
    addBox(nodeOf(root, "Post"), Vec3(0.36f, 0.76f, 0.36f), Vec3(0.0f, 0.38f, 0.0f));
    // The glove's fist, about 0.45 across round x = 0.3 of its node.
    auto& fist = nodeOf(root, "Glove");
    fist.setLayer(GameConstants::ENEMY_LAYER);
    auto& sphere = fist.addComponent<engine::SphereCollider>();
    sphere.radius = 0.2f;
    sphere.center = Vec3(0.3f, 0.0f, 0.0f);
    sphere.isTrigger = true;
    root.addComponent<BoxGloveEnemyScript>();
}

// A bar of `length` turning about its pole.
void buildRotatingBar(SceneObject& root, float length) {
    root.setLayer(GameConstants::ENEMY_LAYER);
    models::buildRotatingBarModel(root);
    SceneObject& bar = nodeOf(root, "Bar");
    bar.transform().setLocalScale(Vec3(length / models::kRotatingBarLength, 1.0f, 1.0f));
    addBox(bar, Vec3(models::kRotatingBarLength * 0.97f, 0.16f, 0.16f), Vec3(0.0f));
    addCapsule(nodeOf(root, "Pole"), 0.1f, 0.7f, Vec3(0.0f, 0.35f, 0.0f));
    auto& script = root.addComponent<RotatingBarEnemyScript>();
    script.rotateTransform = &bar.transform();
}

// A character for the ring, column, dancer and roadside spectator components: the animator and
// the collider on the root, which the components put on the enemy layer.
void buildCharacter(SceneObject& root, const models::FigureStyle& style, void (*buildModel)(SceneObject&)) {
    root.setLayer(GameConstants::ENEMY_LAYER);
    buildModel(root);
    // Its trigger is on the root, which no clip moves, so off screen its pose can wait.
    root.addComponent<engine::Animator>(models::figureController()).cullWhenOffscreen = true;
    const float height = models::figureHeight(style);
    // Round the body: the figures are only a little deeper than 0.4 front to back, stocky ones more.
    const float radius = 0.2f * style.scale * std::min(style.build, 1.1f);
    const float belly = 0.1f * style.belly * style.scale;  // a round belly sits forward
    addCapsule(root, radius, height * 0.95f, Vec3(0.0f, height * 0.475f, belly));
    auto& shadow = root.addComponent<engine::BlobShadow>();
    shadow.radius = 0.34f * style.scale * style.build;
    shadow.opacity = 0.4f;
}

} // namespace

void registerEnemyTemplates(engine::TemplateRegistry& registry) {
    for (std::size_t i = 0; i < models::kObstacleKinds.size(); ++i) {
        const models::ObstacleKind kind = models::kObstacleKinds[i];
        addTemplate(registry, kObstacleTemplates[i], [kind](SceneObject& root) { buildObstacle(root, kind); });
    }
    addTemplate(registry, kBoxGlove, buildBoxGlove);
    addTemplate(registry, kRotatingBarShort, [](SceneObject& root) { buildRotatingBar(root, 2.0f); });
    addTemplate(registry, kRotatingBar, [](SceneObject& root) { buildRotatingBar(root, models::kRotatingBarLength); });
    addTemplate(registry, kRotatingBarLong, [](SceneObject& root) { buildRotatingBar(root, 4.0f); });

    addTemplate(registry, kCharacterRunner, [](SceneObject& root) {
        buildCharacter(root, models::characterStyle(models::CharacterKind::Runner),
                       [](SceneObject& r) { models::buildCharacterModel(r, models::CharacterKind::Runner); });
    });
    addTemplate(registry, kCharacterBruiser, [](SceneObject& root) {
        buildCharacter(root, models::characterStyle(models::CharacterKind::Bruiser),
                       [](SceneObject& r) { models::buildCharacterModel(r, models::CharacterKind::Bruiser); });
    });
    addTemplate(registry, kCharacterFan, [](SceneObject& root) {
        buildCharacter(root, models::spectatorStyle(models::SpectatorKind::Fan),
                       [](SceneObject& r) { models::buildSpectatorModel(r, models::SpectatorKind::Fan); });
    });
}

} // namespace content::templates
