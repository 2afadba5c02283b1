#pragma once

class BaseEnemyScript;

// Receives the ball's contacts; the game loop implements it.
class PlayerCollisionCallback {
public:
    virtual ~PlayerCollisionCallback() = default;
    // The ball touched an obstacle.
    virtual void handleLevelFailed(BaseEnemyScript& enemyScript) = 0;
    // The ball touched the level's completion trigger.
    virtual void handleLevelCompleted() = 0;
};
