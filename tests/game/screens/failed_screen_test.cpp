/*
 * Drives the level-failed screen through its two ways out. Restart finishes at once and leaves the
 * obstacle alone; Continue asks for a video and, once it is earned, disables the obstacle and sets
 * the level playing again. Either way the view closes and factory.nextRuns becomes 1. Presses
 * count only while the level state is LevelFailed, and a reward that comes late or twice changes
 * nothing.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "framework/views/ui_view_of.h"
#include "game/model/game_constants.h"
#include "game/screens/failed/level_failed_view_command.h"
#include "game/screens/failed/level_failed_view_command_handler.h"
#include "game/world/enemies/base_enemy_script.h"
#include "screen_test_world.h"

using namespace RolvexGame;
using namespace screentest;
using CommandHandlers::LevelFailedViewCommandHandler;
using Model::LevelState;
using Model::UserOption;
using Screens::LevelFailedViewScript;

namespace {

// Counts the calls instead of only noting that one happened, so a test can tell an obstacle
// disabled once from one disabled twice.
struct Obstacle : BaseEnemyScript {
    int disabled = 0;
    void disableEnemy() override { ++disabled; }
    void handlePlayerDead() override {}
};

struct FailedScreen : ::testing::Test, ScreenWorld {
    // ScreenWorld is a base class, so world is already constructed when this member initializer
    // uses it. The component belongs to the created object, and the fixture keeps only a
    // reference.
    Obstacle& obstacle = world.createObject("Bar 3").addComponent<Obstacle>();

    // Puts the model into the failed state before running the handler, because the screen shows
    // the percentage and ignores presses in other states. The command carries the obstacle that
    // Continue will disable.
    void fail(float percent) {
        playerManager();
        model.playerBall.distanceTravelledPercentage = percent;
        model.levelState = LevelState::LevelFailed;
        run(std::make_shared<LevelFailedViewCommandHandler>(store, views, ads, playerManager()),
            std::make_shared<Commands::LevelFailedViewCommand>(model, &obstacle));
        seconds(0.85f);
    }
    LevelFailedViewScript& screen() {
        return *GameFramework::Views::getView<LevelFailedViewScript>(views, GameConstants::LEVEL_FAILED_VIEW);
    }
};

} // namespace

TEST(FailedPercent, RoundsHalvesToTheEvenNeighbour) {
    // 72.5 and 73.5 are exact in a float, so they are true ties: one goes down to 72 and the other
    // up to 74. Rounding halves upward would show 73 for the first. 99.6 is no tie and shows as
    // 100 although the level was not finished.
    struct {
        float percent;
        const char* shown;
    } cases[] = {{72.5f, "72"}, {73.5f, "74"}, {0.0f, "0"}, {99.6f, "100"}, {41.2f, "41"}};
    for (auto c : cases) EXPECT_EQ(LevelFailedViewScript::percentDone(c.percent), c.shown) << c.percent;
}

TEST_F(FailedScreen, ShowsHowFarThePlayerGotAndRestartFinishesForTheReload) {
    fail(72.5f);
    ASSERT_TRUE(open(GameConstants::LEVEL_FAILED_VIEW));
    EXPECT_EQ(screen().percentText->text, "72% " + std::string(texts.completed_key()));
    EXPECT_EQ(screen().continueText->text, texts.continue_key());
    EXPECT_EQ(screen().restartText->text, texts.restart_key());

    ASSERT_TRUE(tap("RestartButton"));
    EXPECT_EQ(model.userOption, UserOption::Restart);
    EXPECT_FALSE(open(GameConstants::LEVEL_FAILED_VIEW));
    EXPECT_EQ(factory.nextRuns, 1);
    EXPECT_EQ(obstacle.disabled, 0);
    EXPECT_EQ(stored().score, 0) << "no reward for a failed level";
    // A reward that arrives now (a video asked for before) changes nothing.
    ads.earn();
    // Restart leaves the state at LevelFailed, so the state alone does not tell a late reward from
    // a valid one; the choice already made has to block it.
    EXPECT_EQ(model.levelState, LevelState::LevelFailed);
    EXPECT_EQ(factory.nextRuns, 1);
}

TEST_F(FailedScreen, ContinueRollsOnPastTheObstacleOnceTheVideoIsEarned) {
    fail(40.0f);
    ASSERT_TRUE(tap("ContinueButton"));
    EXPECT_EQ(ads.requests, 1);
    EXPECT_EQ(model.userOption, UserOption::Continue);
    seconds(1.0f);
    // A request without a reward keeps the screen open and the level failed.
    EXPECT_TRUE(open(GameConstants::LEVEL_FAILED_VIEW)) << "waits for the video";
    ads.earn();
    EXPECT_EQ(obstacle.disabled, 1);
    EXPECT_EQ(model.levelState, LevelState::LevelPlaying);
    // Checked besides the model's state: the player manager keeps its own flag, and both must say
    // that play goes on.
    EXPECT_TRUE(playerManager().levelPlaying);
    EXPECT_FALSE(open(GameConstants::LEVEL_FAILED_VIEW));
    EXPECT_EQ(factory.nextRuns, 1);
    ads.earn();  // told twice
    // The second reward must neither disable the obstacle again nor finish another run.
    EXPECT_EQ(obstacle.disabled, 1);
    EXPECT_EQ(factory.nextRuns, 1);
}

TEST_F(FailedScreen, ContinueGreysWhileNoVideoIsReadyAndOneThatNeverPaysLeavesBothButtonsWorking) {
    ads.loaded = false;
    fail(40.0f);
    EXPECT_FALSE(screen().continueButton->interactable()) << "no video ready as the screen opens";
    ASSERT_TRUE(tap("ContinueButton"));
    EXPECT_EQ(ads.requests, 0) << "a grey button asks for nothing";
    ads.loaded = true;
    frames(1);
    EXPECT_TRUE(screen().continueButton->interactable()) << "the video loaded while the screen was up";
    // Shown twice and skipped twice: no reward, the screen still waits.
    ASSERT_TRUE(tap("ContinueButton"));
    // No reward came for the first request, so the button must still work and make a second one.
    ASSERT_TRUE(tap("ContinueButton"));
    EXPECT_EQ(ads.requests, 2);
    EXPECT_TRUE(open(GameConstants::LEVEL_FAILED_VIEW));
    EXPECT_EQ(model.levelState, LevelState::LevelFailed);
    ASSERT_TRUE(tap("ContinueButton"));
    // Three requests are out by now, yet the single reward resumes the level and finishes just one
    // run.
    ads.earn();
    EXPECT_EQ(model.levelState, LevelState::LevelPlaying);
    EXPECT_EQ(factory.nextRuns, 1);
}

TEST_F(FailedScreen, PressesWhenTheLevelIsNotFailedAreIgnored) {
    fail(40.0f);
    // Changes the state under the open screen. Both taps still reach their buttons, but the
    // handler must leave the option at None and request no video.
    model.levelState = LevelState::LevelPlaying;
    ASSERT_TRUE(tap("RestartButton"));
    ASSERT_TRUE(tap("ContinueButton"));
    EXPECT_EQ(ads.requests, 0);
    EXPECT_EQ(model.userOption, UserOption::None);
    EXPECT_EQ(factory.nextRuns, 0);
}
