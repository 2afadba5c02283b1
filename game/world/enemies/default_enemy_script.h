/*
 * Reacts only to being disabled; the ball's death leaves it unchanged.
 */
#pragma once

#include "game/world/enemies/base_enemy_script.h"

// A static obstacle.
class DefaultEnemyScript : public BaseEnemyScript {
public:
    void disableEnemy() override;
    void handlePlayerDead() override {}
};
