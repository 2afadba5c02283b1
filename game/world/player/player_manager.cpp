/*
 * Drives the ball through a level by linking the motion simulation, the ball model and the scene's
 * ball. Each playing frame the simulation writes a pose into gameModel.playerBall and playerScript
 * copies it to the scene. levelPlaying gates that step: start and continue open it, failure and
 * completion close it. onLevelInit leaves the flag alone, so preparing a level does not set the
 * ball rolling.
 */
#include "game/world/player/player_manager.h"

#include "engine/engine.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_script.h"

using RolvexGame::Model::PlayerBallEnum;

// References are stored, so the four objects must outlive the manager.
PlayerManager::PlayerManager(RolvexGame::Model::GameModel& gameModel, PlayerScript& playerScript,
                             const PathScript& pathScript, PlayerBallFactoryScript& playerBallFactoryScript)
    : gameModel(gameModel), playerScript(playerScript), pathScript(pathScript),
      playerBallFactoryScript(playerBallFactoryScript) {}

void PlayerManager::updatePlayerBallMovement(bool touchInput) {
    if (!levelPlaying) return;
    // The simulation goes first; the other way round the scene would show the previous frame's
    // pose.
    ballMoveSimulation.updateBallSimulation(gameModel.playerBall, pathScript, touchInput);
    playerScript.updatePositionRotation(gameModel.playerBall);
}

// The ball is inactive while its model is swapped and it is moved to the start, so it is not
// active at the old place with the new model.
void PlayerManager::onLevelInit() {
    engine::SceneObject& ball = playerScript.sceneObject();
    ball.setActive(false);
    // The draw's upper bound is left out of the range, so the + 1 below gives purple its chance.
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

// The old set needs no clean-up here, because setPlayerBallInstances destroys it when it takes
// over the new one.
void PlayerManager::setPlayerBall(PlayerBallEnum playerBallEnum) {
    engine::SceneObject& ball = playerBallFactoryScript.createPlayerBallInstance(playerBallEnum);
    engine::SceneObject& trail = playerBallFactoryScript.createPlayerBallTrailInstance(playerBallEnum);
    engine::SceneObject& explosion = playerBallFactoryScript.createPlayerBallExplodeInstance(playerBallEnum);
    playerScript.setPlayerBallInstances(playerBallEnum, ball, trail, explosion);
}

void PlayerManager::onLevelFailed() {
    levelPlaying = false;
    ballMoveSimulation.resetBallMovement();
    playerScript.playPlayerBallDeadAnimation(true);
}

void PlayerManager::onLevelContinue() {
    playerScript.playPlayerBallDeadAnimation(false);
    levelPlaying = true;
}
