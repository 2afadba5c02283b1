/*
 * Makes the animated characters that moving and standing obstacles consist of: one step
 * instantiates the template and hands back its controller, the next places, turns and triggers it.
 * An obstacle can run both steps at once through createEnemyCharacter or call them separately.
 */
#include "game/world/enemies/base_character_enemy_script.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/model/game_constants.h"

engine::Animator& BaseCharacterEnemyScript::createCharacterInstance(engine::Transform& parent) {
    // The component's declaration asks for a template with a controller on its root.
    engine::SceneObject& character = world().instantiate(characterTemplate, &parent);
    // Only the root: that is where the character's collider sits.
    character.setLayer(GameConstants::ENEMY_LAYER);
    return *character.getComponent<engine::Animator>();
}

// The position is replaced but rotationUp is added to the node's present rotation, so a second
// call on the same character turns it further.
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

// Angle 0 lies on +x and growing angles move towards +z: radius 2 at 90 degrees gives (0, 0, 2).
engine::Vec3 BaseCharacterEnemyScript::getPositionOnCircle(float radius, float radiusAngle) {
    const float radians = glm::radians(radiusAngle);
    return engine::Vec3(radius * std::cos(radians), 0.0f, radius * std::sin(radians));
}
