#pragma once

#include <vector>

#include "game/world/player/player_collision_callback.h"

// Records what the player ball reports: the enemies that failed the level, and completions.
struct CollisionRecorder : PlayerCollisionCallback {
    std::vector<BaseEnemyScript*> failed;
    int completed = 0;
    void handleLevelFailed(BaseEnemyScript& enemy) override { failed.push_back(&enemy); }
    void handleLevelCompleted() override { ++completed; }
};
