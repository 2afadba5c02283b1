#include "game/world/enemies/base_character_enemy_script.h"

#include <cmath>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"
#include "game/world/world_fields.h"

engine::Animator& BaseCharacterEnemyScript::createCharacterInstance(engine::Transform& parent) {
    const engine::Template& tmpl = requireTemplate(*this, componentName(), characterTemplate, "characterTemplate");
    engine::SceneObject& character = world().instantiate(tmpl, &parent);
    auto* controller = character.getComponent<engine::Animator>();
    if (!controller)
        throw std::logic_error(std::string(componentName()) + " on '" + sceneObject().name() +
                               "': the root of character template '" + tmpl.name + "' has no animation controller");
    // Only the root: that is where the character's collider sits.
    character.setLayer(GameConstants::ENEMY_LAYER);
    return *controller;
}

engine::Animator& BaseCharacterEnemyScript::initCharacter(engine::Animator& controller,
                                                          const engine::Vec3& localPosition, float rotationUp,
                                                          std::string_view animationName) {
    engine::Transform& node = controller.transform();
    node.setLocalPosition(localPosition);
    node.rotate(engine::Vec3(0.0f, rotationUp, 0.0f));
    controller.setTrigger(animationName);
    return controller;
}

engine::Animator& BaseCharacterEnemyScript::createEnemyCharacter(engine::Transform& parent,
                                                                 const engine::Vec3& localPosition,
                                                                 float rotationUp, std::string_view animationName) {
    return initCharacter(createCharacterInstance(parent), localPosition, rotationUp, animationName);
}

engine::Vec3 BaseCharacterEnemyScript::getPositionOnCircle(float radius, float radiusAngle) {
    const float radians = glm::radians(radiusAngle);
    return engine::Vec3(radius * std::cos(radians), 0.0f, radius * std::sin(radians));
}
