#pragma once

#include "game/world/enemies/base_enemy_script.h"

// A punching glove; its swing is an animation of its template.
class BoxGloveEnemyScript : public BaseEnemyScript {
public:
    void disableEnemy() override;
    void handlePlayerDead() override {}
};
