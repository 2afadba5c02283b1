#pragma once

#include <string_view>
#include <vector>

#include "game/world/enemies/base_character_enemy_script.h"

// A ring of runners circling this node: leaders evenly spread, each with followers close behind.
class CharacterEnemyRunCircleScript : public BaseCharacterEnemyScript {
public:
    float DEFAULT_SPEED = 1000.0f;     // the ring turns 1000 / (2 pi radius) degrees a second
    float DUPLICATE_DISTANCE = 1.4f;   // along the circle between a runner and its followers
    bool runBackward = false;
    bool reverse = false;
    float radius = 0.0f;
    int numberOfEnemies = 0;
    int enemyDuplicates = 0;
    std::vector<engine::Animator*> enemyAnimators;
    float rotationAngle = 0.0f;  // this frame's turn, degrees
    std::string_view animationName;
    bool rotate = true;

    void start() override;
    void update() override;
    void disableEnemy() override;
    void handlePlayerDead() override;

    float getEnemyFacingAngle(float radiusAngle, bool reverse) const;
};
