#pragma once

#include "game/model/game_settings.h"
#include "game/model/player_ball.h"

#include <cstdint>

namespace RolvexGame::Model {

enum class LevelState : std::int32_t {
    LevelLoaded = 0,
    LevelPlaying = 1,
    LevelFailed = 2,
    LevelCompleted = 3,
};

// The player's last choice on the level completed or level failed screen.
enum class UserOption : std::int32_t {
    None = 0,
    Claim = 1,
    ClaimMultiplier = 2,
    Continue = 3,
    Restart = 4,
};

// The state of one scene, shared by reference by everything the scene builds.
class GameModel {
public:
    LevelState levelState = LevelState::LevelLoaded;
    UserOption userOption = UserOption::None;
    PlayerBall playerBall;
    GameSettings gameSettings;

    // Coins earned by the distance rolled so far: more on bonus levels.
    int getLevelReward() const;
    bool isBonusLevel() const;
    static bool isBonusLevel(int level);
};

} // namespace RolvexGame::Model
