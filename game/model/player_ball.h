#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace RolvexGame::Model {

// The ball's state after the latest simulation step.
class PlayerBall {
public:
    glm::vec3 position{0.0f};
    glm::quat direction{1.0f, 0.0f, 0.0f, 0.0f};  // heading of the path at the ball
    float rotation = 0.0f;                       // degrees rolled in the last step
    float distanceTravelled = 0.0f;              // along the path from its start
    float distanceTravelledPercentage = 0.0f;    // 100 * distanceTravelled / path length
};

// One point of the path with its orientation.
class PathPoint {
public:
    PathPoint(const glm::vec3& position, const glm::quat& rotation) : position(position), rotation(rotation) {}

    glm::vec3 position;
    glm::quat rotation;
};

} // namespace RolvexGame::Model
