#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/world/enemies/base_character_enemy_script.h"
#include "game/world/enemies/line_movement_constant.h"

// A column of characters strafing across the path, neighbours in mirror image unless synced.
class CharacterEnemySideStrafeScript : public BaseCharacterEnemyScript {
public:
    float MOVE_SPEED = 2.0f;        // units per second
    float ENEMY_DISTANCE = 1.3f;    // between characters along the local z axis
    float radius = 0.0f;            // how far to each side of the centre line
    float numberOfEnemies = 0.0f;   // a count of 2.5 makes three characters
    bool syncMove = false;
    std::optional<LineMovementConstant> lineMovementConstant;
    std::optional<std::vector<engine::Animator*>> enemyAnimators;  // made on the first frame
    std::string_view animationName;
    bool rotate = true;

    void start() override;
    void update() override;
    void disableEnemy() override;
    void handlePlayerDead() override;

private:
    bool mirrored(int index) const { return syncMove || index % 2 == 1; }
};
