#pragma once

// Back and forth along a line between -radius and +radius at a constant speed. Owned and stepped
// by its user once per frame; an overshoot past an end is cut off at that end, not reflected.
class LineMovementConstant {
public:
    float radius;
    float speed;
    float currentPositionX = 0.0f;
    float direction = 1.0f;
    bool directionChanged = false;

    LineMovementConstant(float radius, float speed) : radius(radius), speed(speed) {}

    float getDirection() const { return direction; }
    // True only after a step that reached an end.
    bool getDirectionChanged() const { return directionChanged; }
    // Advances by one frame and answers the new position.
    float updateMovement(float deltaTime);
};
