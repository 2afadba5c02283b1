#pragma once

#include "game/world/enemies/base_enemy_script.h"

namespace engine {
class Transform;
}

// A bar turning at a constant rate, whatever happens to the ball.
class RotatingBarEnemyScript : public BaseEnemyScript {
public:
    float DEFAULT_SPEED = 80.0f;  // degrees per second
    engine::Transform* rotateTransform = nullptr;
    bool reverse = false;
    float currentAngle = 0.0f;  // this frame's turn, degrees

    void update() override;
    void disableEnemy() override;
    void handlePlayerDead() override {}
};
