#pragma once

#include "game/model/player_ball.h"

class PathScript;

// The ball's motion law: holding accelerates, letting go brakes, and the ball keeps to the
// path's centre line. One step per frame writes the resulting pose into the ball model.
class BallMoveSimulation {
public:
    float currentSpeed = 0.0f;       // units per second; never negative
    float distanceTravelled = 0.0f;  // along the path; not limited to its length

    void updateBallSimulation(RolvexGame::Model::PlayerBall& playerBall, const PathScript& pathScript,
                              bool touchInput);
    // At rest at the path's start.
    void resetBallPostion(RolvexGame::Model::PlayerBall& playerBall, const PathScript& pathScript);
    // Stops the ball where it is.
    void resetBallMovement();
    // Degrees the ball turns when it rolls the given distance.
    float calculateRollingRotation(float distanceTravelledLastFrame) const;
    void updatePlayerBallModel(RolvexGame::Model::PlayerBall& playerBall,
                               const RolvexGame::Model::PathPoint& pointOnPath, float distanceTravelled,
                               float rotationInDegrees, const PathScript& pathScript) const;
    float calculateDistancePercentage(float distance, float pathLength) const;
};
