#pragma once

#include "engine/scene/component.h"

// Anything that fails the level when the ball touches it. The ball finds this script on the
// touched collider's object or its nearest ancestor that has one.
class BaseEnemyScript : public engine::Component {
public:
    // Takes the obstacle out of the level (a continued level rolls on past it).
    virtual void disableEnemy() = 0;
    // The ball died on this obstacle.
    virtual void handlePlayerDead() = 0;
};
