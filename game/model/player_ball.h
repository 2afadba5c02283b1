#pragma once

#include "engine/core/math.h"

namespace RolvexGame::Model {

// The ball's state after the latest simulation step.
class PlayerBall {
public:
    engine::Vec3 position{0.0f};
    engine::Quat direction{1.0f, 0.0f, 0.0f, 0.0f};  // heading of the path at the ball
    float rotation = 0.0f;                       // degrees rolled in the last step
    float distanceTravelled = 0.0f;              // along the path from its start
    float distanceTravelledPercentage = 0.0f;    // 100 * distanceTravelled / path length
};

// One point of the path with its orientation.
class PathPoint {
public:
    PathPoint(const engine::Vec3& position, const engine::Quat& rotation) : position(position), rotation(rotation) {}

    engine::Vec3 position;
    engine::Quat rotation;
};

} // namespace RolvexGame::Model
