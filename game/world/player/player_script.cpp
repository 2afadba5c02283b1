/*
 * Carries the ball's look and contacts in the scene. setPlayerBallInstances swaps in a model with
 * its trail and explosion, updatePositionRotation applies the simulated pose, and
 * playPlayerBallDeadAnimation shows or clears the death. Trigger contacts are sorted by layer and
 * passed to the callback, which decides what they mean for the level.
 */
#include "game/world/player/player_script.h"

#include <stdexcept>
#include <string>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/physics/collider.h"
#include "framework/helpers/helper.h"
#include "game/model/game_constants.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/player/player_collision_callback.h"

using RolvexGame::Model::PlayerBall;
using RolvexGame::Model::PlayerBallEnum;

// The ball's nodes and the effects' particle systems are the registry's to check: every ball a
// file or a template makes has them.

void PlayerScript::start() { sceneObject().setLayer(GameConstants::PLAYER_LAYER); }

// The pointer is not owned and must stay valid while set; with nullptr, contacts are dropped.
void PlayerScript::setCollisionCallback(PlayerCollisionCallback* callback) { playerCollisionCallback = callback; }

// Takes over three fresh instances and destroys the previous ones. Passing the current instances
// again would destroy them before they are attached. The trail and explosion need their particle
// system on the object itself, as it is fetched without a check.
void PlayerScript::setPlayerBallInstances(PlayerBallEnum playerBallEnum, engine::SceneObject& ball,
                                          engine::SceneObject& trail, engine::SceneObject& explosion) {
    engine::Transform& modelNode = playerBallAnimator->transform();
    engine::Transform& moveNode = *playerBallMoveTransform;
    engine::TrailRenderer& pathTrail = *pathTrailRenderer;
    engine::ParticleSystem& newTrail = *trail.getComponent<engine::ParticleSystem>();
    engine::ParticleSystem& newExplosion = *explosion.getComponent<engine::ParticleSystem>();

    // All three are null before the first call. For the effects just the particle system is
    // remembered, so the object to destroy is reached through it.
    if (playerBallInstance) world().destroy(*playerBallInstance);
    if (trailParticleSystem) world().destroy(trailParticleSystem->sceneObject());
    if (explodeParticleSystem) world().destroy(explodeParticleSystem->sceneObject());

    playerBallInstance = &ball;
    trailParticleSystem = &newTrail;
    explodeParticleSystem = &newExplosion;

    // Each keeps its template's placement, now relative to its new parent.
    ball.transform().setParent(&modelNode, false);
    // The effects hang from the node that takes position and direction, while the roll is applied
    // to a separate node.
    trail.transform().setParent(&moveNode, false);
    explosion.transform().setParent(&moveNode, false);

    // A coloured football draws its own colour; any other ball one of the four, drawn anew.
    int index = static_cast<int>(playerBallEnum) - static_cast<int>(PlayerBallEnum::FootballRed);
    // Relies on the four coloured footballs being numbered in a row, in the order of the colours
    // below: red gives 0, and a number two above red gives 2, yellow. The random draw leaves out
    // 4, so the index stays within the array.
    if (index < 0 || index > 3) index = engine().random().range(0, 4);
    constexpr engine::Color32 colors[] = {GameConstants::TRAIL_RED_COLOR, GameConstants::TRAIL_BLUE_COLOR,
                                          GameConstants::TRAIL_YELLOW_COLOR, GameConstants::TRAIL_PURPLE_COLOR};
    const engine::Vec4 color = colors[index].toVec4();
    // Equal start and end colours give the trail one colour along its length.
    pathTrail.startColor = color;
    pathTrail.endColor = color;
}

// Position and direction are absolute, but rotation is the turn since the last step. Call it once
// per simulation step: three calls with a rotation of 10 roll the ball by 30 degrees, even if the
// model has not changed.
void PlayerScript::updatePositionRotation(const PlayerBall& playerBall) {
    playerBallMoveTransform->setPositionAndRotation(playerBall.position, playerBall.direction);
    // The roll accumulates in this node.
    playerBallRotateTransform->rotate(engine::Vec3(playerBall.rotation, 0.0f, 0.0f));
}

// The explosion needs a set of instances and plays just on death, whereas the animator flag is
// written both ways so that a continue can leave the dead state.
void PlayerScript::playPlayerBallDeadAnimation(bool playerDead) {
    if (playerDead && explodeParticleSystem) explodeParticleSystem->play();
    playerBallAnimator->setBool(GameConstants::PLAYER_BALL_DEAD_ANIMATION_PARAMTER, playerDead);
}

// Reacts to two layers and ignores the rest.
void PlayerScript::onTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& touched = other.sceneObject();
    if (touched.layer() == GameConstants::ENEMY_LAYER) {
        // The collider may sit on a child of the obstacle, so the script is searched for up the
        // hierarchy. Without one the contact is logged and the level goes on, as handleLevelFailed
        // needs an obstacle to refer to.
        auto* enemy = touched.getComponentInParent<BaseEnemyScript>();
        if (!enemy) {
            Helper::Log("PlayerScript: '" + touched.name() + "' is on the enemy layer but has no obstacle script");
            return;
        }
        if (playerCollisionCallback) playerCollisionCallback->handleLevelFailed(*enemy);
    } else if (touched.layer() == GameConstants::LEVEL_COMPLETED_LAYER) {
        if (playerCollisionCallback) playerCollisionCallback->handleLevelCompleted();
    }
}
