/*
 * Checks the initial state of a GameModel, the coin reward for a distance and the choice of bonus
 * levels. Reward and bonus both follow the played level, not the displayed number, so several
 * cases set the two apart.
 */
#include "game/model/game_model.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using RolvexGame::Model::GameModel;
using RolvexGame::Model::LevelState;
using RolvexGame::Model::UserOption;

namespace {

TEST(GameModel, StartsLoadedWithoutChoiceAndWithAnEmptyRecord) {
    const GameModel model;
    EXPECT_EQ(model.levelState, LevelState::LevelLoaded);
    EXPECT_EQ(model.userOption, UserOption::None);
    EXPECT_EQ(model.playerBall.distanceTravelled, 0.0f);
    EXPECT_EQ(model.gameSettings.level, 0);
    EXPECT_TRUE(model.gameSettings.ownedItems.empty());
    EXPECT_TRUE(model.gameSettings.acceptedGdprDate.empty());
    EXPECT_FALSE(model.gameSettings.levelCompleted);
    EXPECT_EQ(model.getLevelReward(), 0);
}

TEST(GameModel, RewardIsTheTruncatedDistanceTimesTheLevelFactor) {
    // distance, level, display level, coins
    const std::vector<std::tuple<float, int, int, int>> cases = {
        {0.0f, 1, 1, 0},     {10.0f, 4, 4, 5},     {10.0f, 5, 5, 16},   {10.0f, 30, 30, 16},
        {9.99f, 1, 1, 4},    {1.0f, 1, 1, 0},      {1.9f, 2, 2, 0},     {0.6f, 10, 10, 0},
        {0.7f, 10, 10, 1},   {187.3f, 7, 37, 93},  {187.3f, 25, 55, 299}, {10.0f, 4, 35, 5},
        {10.0f, 5, 36, 16},
    };
    for (const auto& [distance, level, display, coins] : cases) {
        GameModel model;
        model.playerBall.distanceTravelled = distance;
        model.gameSettings.level = level;
        model.gameSettings.levelDisplay = display;
        EXPECT_EQ(model.getLevelReward(), coins) << distance << " on level " << level << " shown as " << display;
    }
}

TEST(GameModel, EveryFifthLevelIsABonusLevel) {
    std::vector<int> bonus;
    for (int level = 1; level <= 30; ++level)
        if (GameModel::isBonusLevel(level)) bonus.push_back(level);
    EXPECT_EQ(bonus, (std::vector<int>{5, 10, 15, 20, 25, 30}));

    // The overload without an argument reads the model's own level: 4 shown as 35 is no bonus
    // level, 5 shown as 36 is one.
    GameModel model;
    model.gameSettings.level = 4;
    model.gameSettings.levelDisplay = 35;
    EXPECT_FALSE(model.isBonusLevel());
    model.gameSettings.level = 5;
    model.gameSettings.levelDisplay = 36;
    EXPECT_TRUE(model.isBonusLevel());
}

} // namespace
