/*
 * Drives two kinds of moving group, a turning ring and a strafing column. In both, start creates
 * the characters and keeps their controllers, update moves them while the rotate flag holds, and
 * the ball's death clears that flag and sends the death animation to each stored controller. The
 * ring moves by turning its own node, which carries the runners along, while the column sets each
 * character's local position.
 */
#include <string>

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "game/world/enemies/character_enemy_run_circle_script.h"
#include "game/world/enemies/character_enemy_side_strafe_script.h"

namespace {
constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.2831855f;
} // namespace

// ---- ring of runners

void CharacterEnemyRunCircleScript::start() {
    enemyAnimators.clear();
    // Three leaders with two followers each make 9 characters.
    const int count = numberOfEnemies * (1 + enemyDuplicates);
    for (int i = 0; i < count; ++i) enemyAnimators.push_back(&createCharacterInstance(transform()));
    animationName = runBackward ? JOG_BACKWARD : RUN;
    if (numberOfEnemies < 1) return;

    // Whole degrees: with 7 runners the last gap is wider than the others.
    const float step = static_cast<float>(360 / numberOfEnemies);
    // Turns the spacing along the circle into degrees: 1.4 units at radius 2 is 1.4 * 360 / 12.57,
    // about 40 degrees. A larger ring gives a smaller angle for the same gap.
    const float followerStep = DUPLICATE_DISTANCE * 360.0f / (radius * TWO_PI);
    for (int i = 0; i < numberOfEnemies; ++i) {
        // Each leader is stored directly before its followers, so with two followers the leaders
        // sit at indices 0, 3 and 6.
        const std::size_t leader = static_cast<std::size_t>(i) * static_cast<std::size_t>(enemyDuplicates + 1);
        for (int j = 0; j <= enemyDuplicates; ++j) {
            const float angle = step * static_cast<float>(i) - static_cast<float>(j) * followerStep;
            initCharacter(*enemyAnimators[leader + static_cast<std::size_t>(j)], getPositionOnCircle(radius, angle),
                          getEnemyFacingAngle(angle, reverse), animationName);
        }
    }
}

void CharacterEnemyRunCircleScript::update() {
    // Without a positive radius the division below would have no usable result, so such a ring
    // stands still.
    if (!rotate || !(radius > 0.0f)) return;
    // Dividing by the circumference gives rings of any size the same running speed, 1000 / 360 or
    // about 2.8 units per second along the circle.
    rotationAngle = deltaTime() * (DEFAULT_SPEED / (radius * PI * 2.0f));
    transform().rotate(engine::Vec3(0.0f, reverse ? -rotationAngle : rotationAngle, 0.0f));
}

float CharacterEnemyRunCircleScript::getEnemyFacingAngle(float radiusAngle, bool reverseRing) const {
    // Subtracting the circle angle keeps each runner in line with the circle: a forward runner at
    // 0 degrees gets 180, one at 90 degrees gets 90. Reversing the ring and running backward each
    // add half a turn, so together they cancel out.
    float angle = (reverseRing ? 0.0f : 180.0f) - radiusAngle;
    if (runBackward) angle += 180.0f;
    return angle;
}

void CharacterEnemyRunCircleScript::disableEnemy() { sceneObject().setActive(false); }

void CharacterEnemyRunCircleScript::handlePlayerDead() {
    rotate = false;
    for (engine::Animator* runner : enemyAnimators) runner->setTrigger(PLAYER_DEAD);
}

// ---- column of strafers

void CharacterEnemySideStrafeScript::start() {
    lineMovementConstant.emplace(radius, MOVE_SPEED);
    enemyAnimators.emplace();
    if (!(numberOfEnemies > 0.0f)) return;
    float z = 0.0f;
    for (int i = 0; static_cast<float>(i) < numberOfEnemies; ++i) {
        // Matches the first movement, which has direction +1: unmirrored characters head for +x
        // and mirrored ones for -x. The same pairing is used at each turn in update.
        animationName = mirrored(i) ? JOG_STRAFE_RIGHT : JOG_STRAFE_LEFT;
        enemyAnimators->push_back(
            &createEnemyCharacter(transform(), engine::Vec3(0.0f, 0.0f, z), 180.0f, animationName));
        z += ENEMY_DISTANCE;
    }
}

void CharacterEnemySideStrafeScript::update() {
    if (!rotate || !enemyAnimators || !lineMovementConstant) return;
    const float x = lineMovementConstant->updateMovement(deltaTime());
    const bool turned = lineMovementConstant->getDirectionChanged();
    const bool positive = lineMovementConstant->getDirection() > 0.0f;
    std::vector<engine::Animator*>& characters = *enemyAnimators;
    for (int k = 0; static_cast<float>(k) < numberOfEnemies && k < static_cast<int>(characters.size()); ++k) {
        engine::Animator& character = *characters[static_cast<std::size_t>(k)];
        engine::Transform& node = character.transform();
        const bool mirror = mirrored(k);
        // All characters share one x and differ only in its sign; the local z from start is kept,
        // so the column holds its spacing.
        node.setLocalPosition(engine::Vec3(mirror ? -x : x, 0.0f, node.localPosition().z));
        // The strafe is triggered only on the step that reaches an end, when the direction has
        // already been flipped.
        if (turned) {
            // Mirrored characters run the other way, so their strafe is the other one.
            const bool right = mirror ? positive : !positive;
            character.setTrigger(right ? JOG_STRAFE_RIGHT : JOG_STRAFE_LEFT);
        }
    }
}

void CharacterEnemySideStrafeScript::disableEnemy() { sceneObject().setActive(false); }

void CharacterEnemySideStrafeScript::handlePlayerDead() {
    rotate = false;
    if (!enemyAnimators) return;
    for (engine::Animator* character : *enemyAnimators) character->setTrigger(PLAYER_DEAD);
}
