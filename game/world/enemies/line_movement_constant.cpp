/*
 * Steps a position by direction times speed and turns it round on reaching either end.
 */
#include "game/world/enemies/line_movement_constant.h"

float LineMovementConstant::updateMovement(float deltaTime) {
    directionChanged = false;
    currentPositionX = currentPositionX + direction * speed * deltaTime;
    // With radius 2, a step from 1.9 to 2.1 answers 2, and the next step moves down.
    if (currentPositionX >= radius) {
        currentPositionX = radius;
        direction = -1.0f;
        directionChanged = true;
        return radius;
    }
    if (currentPositionX <= -radius) {
        currentPositionX = -radius;
        direction = 1.0f;
        directionChanged = true;
        return -radius;
    }
    return currentPositionX;
}
