/*
 * Takes three kinds of obstacle out of the level by deactivating their own object, and turns the
 * bar on each frame.
 */
#include "engine/scene/scene_object.h"
#include "game/world/enemies/box_glove_enemy_script.h"
#include "game/world/enemies/default_enemy_script.h"
#include "game/world/enemies/rotating_bar_enemy_script.h"

void DefaultEnemyScript::disableEnemy() { sceneObject().setActive(false); }

void BoxGloveEnemyScript::disableEnemy() { sceneObject().setActive(false); }

void RotatingBarEnemyScript::update() {
    // Scaling by frame time keeps the rate independent of the frame rate: 0.05 seconds at 80
    // degrees per second is 4 degrees.
    currentAngle = DEFAULT_SPEED * deltaTime();
    if (!rotateTransform) return;
    rotateTransform->rotate(engine::Vec3(0.0f, reverse ? -currentAngle : currentAngle, 0.0f));
}

void RotatingBarEnemyScript::disableEnemy() { sceneObject().setActive(false); }
