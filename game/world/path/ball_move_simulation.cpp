#include "game/world/path/ball_move_simulation.h"

#include "game/model/game_constants.h"
#include "game/world/path/path_script.h"

using RolvexGame::Model::PathPoint;
using RolvexGame::Model::PlayerBall;

namespace {
constexpr float DEGREES_PER_RADIAN = 57.29578f;
}

void BallMoveSimulation::updateBallSimulation(PlayerBall& playerBall, const PathScript& pathScript,
                                              bool touchInput) {
    // The platform's frame time, read through the path's component.
    const float dt = pathScript.deltaTime();
    float speed = currentSpeed;
    // At or above top speed even a held finger brakes, so the speed hovers around the top.
    if (speed < GameConstants::MAX_SPEED && touchInput) {
        speed = speed + GameConstants::ACCELERATION * dt;
    } else if (speed > GameConstants::DECELERATION * dt) {
        speed = speed - GameConstants::DECELERATION * dt;
    } else {
        speed = 0.0f;
    }
    currentSpeed = speed;

    const float step = speed * dt;
    distanceTravelled = distanceTravelled + step;

    PathPoint point = pathScript.calculatePointOnPath(distanceTravelled);
    float angle = calculateRollingRotation(step);
    updatePlayerBallModel(playerBall, point, distanceTravelled, angle, pathScript);
}

void BallMoveSimulation::resetBallPostion(PlayerBall& playerBall, const PathScript& pathScript) {
    currentSpeed = 0.0f;
    distanceTravelled = 0.0f;
    PathPoint point = pathScript.calculatePointOnPath(0.0f);
    updatePlayerBallModel(playerBall, point, 0.0f, 0.0f, pathScript);
}

void BallMoveSimulation::resetBallMovement() { currentSpeed = 0.0f; }

float BallMoveSimulation::calculateRollingRotation(float distanceTravelledLastFrame) const {
    // distance / radius radians, for the ball's radius of 0.5.
    return (distanceTravelledLastFrame + distanceTravelledLastFrame) * DEGREES_PER_RADIAN;
}

void BallMoveSimulation::updatePlayerBallModel(PlayerBall& playerBall, const PathPoint& pointOnPath,
                                               float distance, float rotationInDegrees,
                                               const PathScript& pathScript) const {
    // The ball rides on the path's plan view at its own radius, whatever the path's height.
    playerBall.position = glm::vec3(pointOnPath.position.x, GameConstants::PLAYER_BALL_RADIUS,
                                    pointOnPath.position.z);
    playerBall.direction = pointOnPath.rotation;
    playerBall.rotation = rotationInDegrees;
    playerBall.distanceTravelled = distance;
    playerBall.distanceTravelledPercentage = calculateDistancePercentage(distance, pathScript.getPathLength());
}

float BallMoveSimulation::calculateDistancePercentage(float distance, float pathLength) const {
    return distance * 100.0f / pathLength;
}
