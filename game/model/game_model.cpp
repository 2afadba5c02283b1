/*
 * Turns the distance the ball has travelled into coins, at a higher rate when the current level is
 * a bonus level.
 */
#include "game/model/game_model.h"

#include "game/model/game_constants.h"

namespace RolvexGame::Model {

int GameModel::getLevelReward() const {
    const float factor = isBonusLevel() ? GameConstants::BONUS_LEVEL_SCORE_REWARD_PATH_PERCENT
                                        : GameConstants::LEVEL_SCORE_REWARD_PATH_PERCENT;
    // Rounded to float before truncating: 9.99 * 0.5 is 4 coins, never 5.
    const float reward = playerBall.distanceTravelled * factor;
    // A distance of 20 pays 10 coins normally and 32 on a bonus level.
    return static_cast<int>(reward);
}

bool GameModel::isBonusLevel() const { return isBonusLevel(gameSettings.level); }

// True for 5, 10 and so on up to 30, and also for 0.
bool GameModel::isBonusLevel(int level) { return level % 5 == 0; }

} // namespace RolvexGame::Model
