#pragma once

#include "game/model/game_model.h"
#include "game/model/player_ball_enum.h"
#include "game/world/path/ball_move_simulation.h"

class PathScript;
class PlayerBallFactoryScript;
class PlayerScript;

// The ball's life in a level: its model, its start, its motion while the level is playing, and
// its reactions to failure, completion and continue.
class PlayerManager {
public:
    PlayerManager(RolvexGame::Model::GameModel& gameModel, PlayerScript& playerScript, const PathScript& pathScript,
                  PlayerBallFactoryScript& playerBallFactoryScript);

    // Every frame, with the hold signal; the ball moves only while the level is playing.
    void updatePlayerBallMovement(bool touchInput);
    void onLevelInit();
    // Swaps the ball model with its trail and explosion.
    void setPlayerBall(RolvexGame::Model::PlayerBallEnum playerBallEnum);
    void onLevelStart() { levelPlaying = true; }
    void onLevelFailed();
    // The ball freezes where it touched the goal; its speed is kept.
    void onLevelCompleted() { levelPlaying = false; }
    // Rolls on from where the ball failed, from rest.
    void onLevelContinue();

    RolvexGame::Model::GameModel& gameModel;
    PlayerScript& playerScript;
    const PathScript& pathScript;
    BallMoveSimulation ballMoveSimulation;
    PlayerBallFactoryScript& playerBallFactoryScript;
    bool levelPlaying = false;

private:
    // Units a second above which letting go is heard as a brake.
    static constexpr float BRAKE_SOUND_SPEED = 3.0f;
    bool heldLastFrame = false;
};
