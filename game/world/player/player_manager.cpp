/*
 * Drives the ball through a level in one direction: the simulation writes the pose into the shared
 * game model, and the player script then shows that model. levelPlaying gates the motion, so a
 * frame outside play only turns the rolling sound down to 0. onLevelInit has to run before play
 * starts, because it gives the ball its model and puts it back at distance 0.
 */
#include "game/world/player/player_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_script.h"

using RolvexGame::Model::PlayerBallEnum;
namespace Sound = RolvexGame::Sound;

PlayerManager::PlayerManager(RolvexGame::Model::GameModel& gameModel, PlayerScript& playerScript,
                             const PathScript& pathScript, PlayerBallFactoryScript& playerBallFactoryScript)
    : gameModel(gameModel), playerScript(playerScript), pathScript(pathScript),
      playerBallFactoryScript(playerBallFactoryScript) {}

void PlayerManager::updatePlayerBallMovement(bool touchInput) {
    if (!levelPlaying) {
        Sound::audioLoop(Sound::ROLL, 0.f, 1.f);
        return;
    }
    // A release at speed is heard as the ball's brake.
    if (heldLastFrame && !touchInput && ballMoveSimulation.currentSpeed > BRAKE_SOUND_SPEED) Sound::audioPlay(Sound::BRAKE, 0.6f);
    // Stored after the comparison above, so one release is heard once.
    heldLastFrame = touchInput;
    ballMoveSimulation.updateBallSimulation(gameModel.playerBall, pathScript, touchInput);
    playerScript.updatePositionRotation(gameModel.playerBall);
    // Speed can pass the top by one acceleration step, hence the clamp. Half of top speed gives
    // the loop 0.375 and 1.0, top speed 0.6 and 1.3.
    const float share = std::clamp(ballMoveSimulation.currentSpeed / GameConstants::MAX_SPEED, 0.f, 1.f);
    Sound::audioLoop(Sound::ROLL, share > 0.02f ? 0.15f + 0.45f * share : 0.f, 0.7f + 0.6f * share);
}

void PlayerManager::onLevelInit() {
    engine::SceneObject& ball = playerScript.sceneObject();
    // Inactive while the model is swapped and the pose reset, so the ball comes back already at
    // the path's start.
    ball.setActive(false);
    PlayerBallEnum chosen = gameModel.gameSettings.currentItem;
    // The plain football is shown as one of the coloured ones; the settings keep the plain one.
    if (chosen == PlayerBallEnum::Football)
        chosen = static_cast<PlayerBallEnum>(playerScript.engine().random().range(
            static_cast<int>(PlayerBallEnum::FootballRed), static_cast<int>(PlayerBallEnum::FootballPurple) + 1));
    setPlayerBall(chosen);
    ballMoveSimulation.resetBallPostion(gameModel.playerBall, pathScript);
    playerScript.updatePositionRotation(gameModel.playerBall);
    ball.setActive(true);
}

void PlayerManager::setPlayerBall(PlayerBallEnum playerBallEnum) {
    engine::SceneObject& ball = playerBallFactoryScript.createPlayerBallInstance(playerBallEnum);
    engine::SceneObject& trail = playerBallFactoryScript.createPlayerBallTrailInstance(playerBallEnum);
    engine::SceneObject& explosion = playerBallFactoryScript.createPlayerBallExplodeInstance(playerBallEnum);
    playerScript.setPlayerBallInstances(playerBallEnum, ball, trail, explosion);
}

void PlayerManager::onLevelFailed() {
    levelPlaying = false;
    // Forgets the hold, so the first frame after a continue cannot count as a release.
    heldLastFrame = false;
    // Clears only the speed; the distance stays, which lets a continue resume from this spot.
    ballMoveSimulation.resetBallMovement();
    playerScript.playPlayerBallDeadAnimation(true);
}

void PlayerManager::onLevelContinue() {
    playerScript.playPlayerBallDeadAnimation(false);
    levelPlaying = true;
}
