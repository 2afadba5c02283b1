/*
 * Plays the level-completed screen through in a simulated world: it runs the view's command
 * handler, taps buttons, steps time and checks the stored score, the video requests and the open
 * views. A plain claim or an earned video adds the reward to the stored score at once, and the
 * coins and the counter follow over later frames. When the coins have landed, both views close and
 * factory.nextRuns becomes 1, which the tests use as the end of the flow. Much of the checking is
 * that one level pays once, whatever order the taps and the video's reward arrive in.
 */
#include <gtest/gtest.h>

#include <set>

#include <fmt/format.h>

#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "framework/views/ui_view_of.h"
#include "game/model/game_constants.h"
#include "game/screens/completed/level_completed_view_command.h"
#include "game/screens/completed/level_completed_view_command_handler.h"
#include "game/screens/progress/level_progress_view_data.h"
#include "game/screens/score/score_view_script.h"
#include "screen_test_world.h"

using namespace RolvexGame;
using namespace screentest;
using CommandHandlers::LevelCompletedViewCommandHandler;
using GameFramework::Views::getView;
using Screens::LevelCompletedViewScript;
using Screens::ScoreViewScript;

namespace {

// Call complete() first in a test: screen() and counter() dereference the view they look up, and
// it is the handler run there that opens those views.
struct CompletedScreen : ::testing::Test, ScreenWorld {
    std::shared_ptr<LevelCompletedViewCommandHandler> complete(int level, int levelDisplay, float distance,
                                                               int score = 100) {
        model.gameSettings.level = level;
        model.gameSettings.levelDisplay = levelDisplay;
        model.gameSettings.score = score;
        model.playerBall.distanceTravelled = distance;
        model.levelState = Model::LevelState::LevelCompleted;
        // The starting score goes into the store as well as the model, so stored() gives 100 until
        // a claim adds to it.
        store.saveGameSettings(model.gameSettings);
        // The progress bar was up while the level was played.
        views.openView(GameConstants::LEVEL_PROGRESS_VIEW, std::make_shared<Screens::LevelProgressViewData>(model), nullptr);
        auto handler = run(std::make_shared<LevelCompletedViewCommandHandler>(store, views, ads, coins),
                           std::make_shared<Commands::LevelCompletedViewCommand>(model));
        // Lets time pass after the handler starts, so that tests find the views open and can tap
        // straight away.
        seconds(0.85f);
        return handler;
    }
    LevelCompletedViewScript& screen() { return *getView<LevelCompletedViewScript>(views, GameConstants::LEVEL_COMPLETED_VIEW); }
    ScoreViewScript& counter() { return *getView<ScoreViewScript>(views, GameConstants::SCORE_VIEW); }
    // Frames until the coins have landed (at most `limit` seconds); the counter's texts on the way.
    std::vector<int> untilLanded(float limit = 4.0f) {
        std::vector<int> shown;
        // Ends at the first finished run or when the time limit is used up, so callers check
        // nextRuns to tell which. If a run had already finished, no frame is stepped and the
        // result is empty.
        for (int i = 0; i < static_cast<int>(limit / kFrame) && factory.nextRuns == 0; ++i) {
            frames(1);
            // Read after the frame, so the last entry is the text left by the very frame in which
            // the run finished.
            shown.push_back(std::stoi(counter().scoreText->text));
        }
        return shown;
    }
};

} // namespace

TEST_F(CompletedScreen, OpensWithTheCounterAfterTheGoalAndShowsThePlainReward) {
    complete(7, 7, 41.9f);
    ASSERT_TRUE(open(GameConstants::LEVEL_COMPLETED_VIEW));
    ASSERT_TRUE(open(GameConstants::SCORE_VIEW));
    EXPECT_EQ(order(GameConstants::SCORE_VIEW), GameConstants::SCORE_VIEW_SORTING_LAYER);
    // complete() opened the progress bar beforehand, so this shows that the handler closes it.
    EXPECT_FALSE(open(GameConstants::LEVEL_PROGRESS_VIEW));
    EXPECT_EQ(counter().scoreText->text, "100");
    EXPECT_EQ(screen().claimText->text, texts.claim_key());
    EXPECT_EQ(screen().rewardText->text, texts.reward_key());

    // The rewards work out as 41.9 x 0.5 = 20.95, cut to 20; 41.9 x 1.6 = 67.04, cut to 67; and
    // 100 x 0.5 = 50.
    struct {
        int level, levelDisplay;
        float distance;
        int reward;
    } cases[] = {
        {7, 7, 41.9f, 20},    // 0.5 per unit, the fraction dropped
        {5, 5, 41.9f, 67},    // a bonus level pays 1.6 per unit
        {1, 31, 100.0f, 50},  // after the wrap the headline keeps the displayed number
    };
    for (auto c : cases) {
        model.gameSettings.level = c.level;
        model.gameSettings.levelDisplay = c.levelDisplay;
        model.playerBall.distanceTravelled = c.distance;
        // Presents new data on the screen that is already open, which tests the texts without
        // running the handler again.
        screen().present(std::make_shared<Screens::LevelCompletedViewData>(model), nullptr);
        EXPECT_EQ(screen().rewardCoinsText->text, std::to_string(c.reward)) << c.level;
        // The pattern comes from the texts at run time, so fmt::runtime is needed to skip the
        // compile-time format check.
        EXPECT_EQ(screen().completedText->text, fmt::format(fmt::runtime(texts.level_completed_key()), c.levelDisplay));
    }
}

TEST_F(CompletedScreen, APlainClaimStoresTheScoreFirstThenFliesCountsUpAndClosesBothViews) {
    complete(7, 7, 41.9f);
    EXPECT_TRUE(screen().claimMultiplierButton->interactable());
    ASSERT_TRUE(tap("ClaimButton"));
    EXPECT_EQ(model.userOption, Model::UserOption::Claim);
    EXPECT_FALSE(screen().claimButton->interactable());
    EXPECT_FALSE(screen().claimMultiplierButton->interactable()) << "the five-fold offer would pay nothing now";
    // tap() returns true for a grey button too, so what proves that the press did nothing is the
    // request count below.
    ASSERT_TRUE(tap("ClaimMultiplierButton"));
    EXPECT_EQ(ads.requests, 0) << "no video for a reward already taken";
    // Stored before a coin has landed: leaving the game now keeps the reward.
    EXPECT_EQ(stored().score, 120);
    ASSERT_NE(coins.effect(), nullptr);
    EXPECT_TRUE(coins.effect()->playing());

    std::vector<int> shown = untilLanded();
    // Stops here if the wait timed out, since the checks on the closed views and the final count
    // would then mean nothing.
    ASSERT_EQ(factory.nextRuns, 1) << "the coins never landed";
    EXPECT_FALSE(open(GameConstants::LEVEL_COMPLETED_VIEW));
    EXPECT_FALSE(open(GameConstants::SCORE_VIEW));
    // The counter went up by whole coins from 100 and never past 120.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The first frame still shows the old score although the new one is already stored: the
    // counter waits for the coins, not for the store.
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown.back(), 120) << "the count-up ends as the last coins land";
    EXPECT_GT(played(engine::HapticImpact::Medium), 5) << "the count-up ticks";
    // A press after it all does nothing more.
    screen().onClaimClick();
    EXPECT_EQ(stored().score, 120);
    EXPECT_EQ(factory.nextRuns, 1);
}

TEST_F(CompletedScreen, TheFiveFoldClaimPaysOnlyWhenTheVideoIsEarnedAndOnlyOnce) {
    complete(7, 7, 41.9f);
    ASSERT_TRUE(tap("ClaimMultiplierButton"));
    EXPECT_EQ(ads.requests, 1);
    EXPECT_EQ(model.userOption, Model::UserOption::ClaimMultiplier);
    // Asking for the video must not pay by itself, however long it runs; only earn() does.
    seconds(1.0f);  // the video runs; nothing is paid yet
    EXPECT_EQ(stored().score, 100);
    EXPECT_TRUE(screen().claimButton->interactable()) << "the video may yet not come";
    ads.earn();
    // Five times the plain 20 is 100, so the stored score goes from 100 to 200.
    EXPECT_EQ(stored().score, 200);
    EXPECT_FALSE(screen().claimButton->interactable());
    EXPECT_FALSE(screen().claimMultiplierButton->interactable());
    // The repeats come while the coins are still flying, before the run has finished, when a
    // second payment would be easiest to let through.
    ads.earn();  // a second notification of the same reward
    ads.earn();
    screen().onClaimClick();  // and a claim while the coins fly
    EXPECT_EQ(stored().score, 200);
    std::vector<int> shown = untilLanded();
    EXPECT_EQ(factory.nextRuns, 1);
    EXPECT_EQ(shown.back(), 200) << "the count-up ends as the last coins land";
}

TEST_F(CompletedScreen, TheFiveFoldButtonGreysWhileNoVideoIsReadyAndThePlainClaimStillWorks) {
    ads.loaded = false;
    complete(7, 7, 41.9f);
    EXPECT_FALSE(screen().claimMultiplierButton->interactable()) << "no video ready as the screen opens";
    ASSERT_TRUE(tap("ClaimMultiplierButton"));
    EXPECT_EQ(ads.requests, 0) << "a grey button asks for nothing";
    ads.loaded = true;
    // The button follows the availability of a video frame by frame, so one step is enough for it
    // to change.
    frames(1);
    EXPECT_TRUE(screen().claimMultiplierButton->interactable()) << "the video loaded while the screen was up";
    ads.loaded = false;
    frames(1);
    EXPECT_TRUE(screen().claimButton->interactable());
    EXPECT_EQ(factory.nextRuns, 0);
    ASSERT_TRUE(tap("ClaimButton"));
    // Availability alone must not bring the button back: once the reward is claimed it stays grey
    // even with a video ready.
    ads.loaded = true;
    frames(1);
    EXPECT_FALSE(screen().claimMultiplierButton->interactable()) << "a video that loads after the claim offers nothing";
    untilLanded();
    EXPECT_EQ(stored().score, 120);
    EXPECT_EQ(factory.nextRuns, 1);
}

TEST_F(CompletedScreen, APlainClaimAfterAskingForTheVideoIgnoresALateReward) {
    complete(7, 7, 41.9f);
    ASSERT_TRUE(tap("ClaimMultiplierButton"));
    ASSERT_TRUE(tap("ClaimButton"));
    // The video was asked for before the plain claim, so its reward can still arrive. The score
    // must stay at 100 + 20 and not gain another 100.
    ads.earn();
    EXPECT_EQ(stored().score, 120);
    untilLanded();
    EXPECT_EQ(factory.nextRuns, 1);
}
