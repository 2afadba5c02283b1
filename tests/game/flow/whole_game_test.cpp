/*
 * Plays whole sessions of the game, from StartupScene through levels, screens, videos and pauses,
 * and checks the scene reached, the saved settings and the analytics events. Settings are saved
 * first, then StartupScene is opened, because the start reads consent and level from them. play()
 * begins a level with the finger held down, holdUntilTheEnd() waits for a win or loss and lifts
 * it, and next() waits for the level object to be replaced. Tests that need a certain win call
 * handleLevelCompleted() instead of rolling to the goal. The current session is shared by the
 * helpers through game(), and fresh() swaps it for a new one between cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "engine/ads/mobile_ads.h"
#include "engine/analytics/analytics_service.h"
#include "engine/log/log.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/screens/home/home_view_script.h"
#include "game/world/player/player_manager.h"
#include "support/game_session.h"

namespace {

using RolvexGame::Model::LevelState;
using testsupport::GameSession;

const std::filesystem::path kScenes = std::filesystem::path(ROLVEX_SOURCE_DIR) / "content" / "scenes";

// Whole-game sessions: the real scenes, screens and handlers, driven by taps on the screens'
// buttons as a player (or a `T tap NAME` script) would.
struct WholeGame : ::testing::Test {
    // Held by pointer so that fresh() can replace it within a test.
    std::unique_ptr<GameSession> session = std::make_unique<GameSession>(kScenes);
    GameSession& game() { return *session; }
    // A new run of the game on empty settings.
    void fresh() { session = std::make_unique<GameSession>(kScenes); }

    WholeGame() { engine::Log::setQuiet(true); }
    ~WholeGame() override { engine::Log::setQuiet(false); }

    void save(std::string_view key, std::string_view value) { game().preferences().setString(key, value); }
    std::string pref(std::string_view key) { return game().pref(key); }
    // Analytics events so far, each as "name level".
    std::vector<std::string> events() {
        std::vector<std::string> out;
        // An event without parameters is listed by its name alone; one with them must carry
        // "level", giving for example "Level Start 1".
        for (const auto& e : game().engine().system<engine::AnalyticsService>().recent())
            out.push_back(e.name + (e.parameters ? " " + e.parameters->at("level") : std::string()));
        return out;
    }
    bool homeShown() {
        // While no level is built, or its home view does not exist yet, the answer is simply
        // false, so this can be polled from the first frame on.
        GameManagerScript* level = game().level();
        auto* home = level ? level->uiViewsManager()->getView(GameConstants::HOME_VIEW) : nullptr;
        return home && home->sceneObject().activeInHierarchy();
    }
    // Waits for the home screen of a fresh level scene, then starts the level with a finger that
    // stays down.
    GameManagerScript& play() {
        EXPECT_TRUE(game().until([&] { return homeShown(); })) << "no home screen in " << game().scene();
        GameManagerScript& level = *game().level();
        game().press();
        // Gives the press time to start the level; holdUntilTheEnd() would otherwise return at
        // once, as it waits for any state but LevelPlaying.
        game().frames(2);
        EXPECT_EQ(level.gameModel.levelState, LevelState::LevelPlaying);
        return level;
    }
    // Holds until the level ends one way or the other.
    void holdUntilTheEnd(GameManagerScript& level) {
        // Either outcome ends the wait, so callers check levelState themselves. The finger is
        // lifted only afterwards, since the ball rolls while it is held.
        EXPECT_TRUE(game().until([&] { return level.gameModel.levelState != LevelState::LevelPlaying; }, 60.0f));
        game().release();
    }
    // Waits for the next level scene to be built.
    GameManagerScript* next(const GameManagerScript* after) {
        // Passing null waits for the first level of a session. The result of the wait is not used:
        // on a timeout the level is still `after`, or there is none, and the line below returns
        // null in both cases.
        game().until([&] { return game().level() && game().level() != after; }, 30.0f);
        return game().level() != after ? game().level() : nullptr;
    }
    // Starts level 3 (after consent) and holds the whole way, which loses there.
    GameManagerScript& failLevelThree() {
        // The displayed number is left alone, so a test may save its own before calling this.
        consentGiven();
        save(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "3");
        game().open("StartupScene");
        GameManagerScript& level = play();
        holdUntilTheEnd(level);
        EXPECT_EQ(level.gameModel.levelState, LevelState::LevelFailed);
        return level;
    }
    void consentGiven() {
        save(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
        save(GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, "Friday, 25 December 2026");
    }
};

TEST_F(WholeGame, AFreshStartAsksForConsentThenOpensLevelOneWithItsHomeScreen) {
    game().open("StartupScene");
    ASSERT_TRUE(game().until([&] { return game().shows("OkButton"); }, 2.0f));
    // Nothing goes on until the player accepts.
    game().tap("OkButton");
    game().seconds(1.0f);
    EXPECT_EQ(game().scene(), "StartupScene");
    ASSERT_TRUE(game().tap("AcceptButton"));
    ASSERT_TRUE(game().tap("OkButton"));
    // No level existed during the consent screen, so any level counts as the next one.
    GameManagerScript* level = next(nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(game().scene(), "Level1Scene");
    EXPECT_EQ(pref(GameConstants::PREFS_ACCEPTED_GDPR_BOOL), "True");
    EXPECT_FALSE(pref(GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING).empty());
    EXPECT_TRUE(game().until([&] { return homeShown(); }, 1.0f));
    EXPECT_EQ(level->gameModel.gameSettings.levelDisplay, 1);
    // The level is open but not started: its start event is recorded when play begins, not when
    // the scene loads.
    EXPECT_TRUE(events().empty());

    // The next start goes straight to the level.
    GameSession again{kScenes};
    for (auto key : {GameConstants::PREFS_ACCEPTED_GDPR_BOOL, GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING})
        again.preferences().setString(key, pref(key));
    again.open("StartupScene");
    // Two frames are enough here because no screen has to be answered.
    again.frames(2);
    EXPECT_EQ(again.scene(), "Level1Scene");
}

TEST_F(WholeGame, RollingLevelOneToTheGoalAndClaimingPaysTheRewardAndMovesOn) {
    for (const bool multiplied : {false, true}) {
        SCOPED_TRACE(multiplied ? "five-fold claim" : "plain claim");
        // Both passes need empty settings: they start at level 1, and with no earlier score the
        // saved score equals the payment alone.
        fresh();
        consentGiven();
        game().open("StartupScene");
        GameManagerScript& level = play();
        holdUntilTheEnd(level);
        ASSERT_EQ(level.gameModel.levelState, LevelState::LevelCompleted);
        const int reward = level.gameModel.getLevelReward();
        EXPECT_GT(reward, 0);
        if (multiplied) {
            ASSERT_TRUE(game().tapWhenShown("ClaimMultiplierButton"));
            // The video plays to its end; its close button is not touched.
            ASSERT_TRUE(game().until([&] { return game().shows("AdVideoOverlay"); }, 3.0f));
            ASSERT_TRUE(game().until([&] { return !game().shows("AdVideoOverlay"); }, 30.0f));
        } else {
            ASSERT_TRUE(game().tapWhenShown("ClaimButton"));
        }
        // As an example, a reward of 20 is paid as 20 by the plain claim and as 100 by a five-fold
        // one.
        const int paid = multiplied ? reward * GameConstants::LEVEL_SCORE_REWARD_MULTIPLIER : reward;
        // Saved before the coins land.
        EXPECT_TRUE(game().until([&] { return pref(GameConstants::PREFS_GAME_STATE_SCORE_INT) == std::to_string(paid); },
                               2.0f));
        // The old level is used only for its address from here on, to tell the new one from it.
        GameManagerScript* second = next(&level);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(game().scene(), "Level2Scene");
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), "2");
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT), "2");
        EXPECT_EQ(second->gameModel.gameSettings.score, paid);
        // The whole list is compared, so a repeated event fails, as would a start event for level
        // 2 before it is played.
        EXPECT_EQ(events(), (std::vector<std::string>{"Level Start 1", "Level Completed 1"}));
    }
}

TEST_F(WholeGame, AFailureRestartsTheSameLevelWithNothingSaved) {
    // Differs from the real level, 3, to show which of the two numbers the events carry and that a
    // restart keeps it.
    save(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, "33");
    GameManagerScript& level = failLevelThree();
    ASSERT_TRUE(game().tapWhenShown("RestartButton"));
    GameManagerScript* again = next(&level);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(game().scene(), "Level3Scene");
    EXPECT_EQ(again->gameModel.gameSettings.levelDisplay, 33);
    // Asks for the key itself, so even a saved score of zero would fail.
    EXPECT_FALSE(game().preferences().hasKey(GameConstants::PREFS_GAME_STATE_SCORE_INT));
    EXPECT_EQ(events(), (std::vector<std::string>{"Level Start 33", "Level Failed 33"}));
}

TEST_F(WholeGame, AContinueThroughAVideoRollsOnFromWhereTheBallStopped) {
    GameManagerScript& level = failLevelThree();
    // A copy, since the simulation goes on changing the distance after the continue.
    const float stoppedAt = level.playerManager()->ballMoveSimulation.distanceTravelled;
    ASSERT_TRUE(game().tapWhenShown("ContinueButton"));
    ASSERT_TRUE(game().until([&] { return level.gameModel.levelState == LevelState::LevelPlaying; }, 30.0f));
    // No scene load: the same level goes on, past the obstacle that was switched off.
    game().press();
    game().seconds(0.5f);
    EXPECT_EQ(game().level(), &level);
    EXPECT_GT(level.playerManager()->ballMoveSimulation.distanceTravelled, stoppedAt + 1.0f);
    EXPECT_EQ(game().scene(), "Level3Scene");
}

TEST_F(WholeGame, AVideoThatNeverLoadsLeavesTheFailedScreenUpAndRestartStillWorks) {
    for (const char* spec : {"fill=0", "fail-load", "fail-show"}) {
        SCOPED_TRACE(spec);
        fresh();
        // Set after fresh(), because the ad system belongs to the session's engine and a new
        // session brings a new one.
        game().engine().system<engine::MobileAds>().setBehaviour(engine::AdNetworkBehaviour::parse(spec));
        GameManagerScript& level = failLevelThree();
        ASSERT_TRUE(game().tapWhenShown("ContinueButton"));
        // Time for the failed attempt to run its course; the level must neither resume nor be
        // replaced meanwhile.
        game().seconds(8.0f);
        EXPECT_EQ(level.gameModel.levelState, LevelState::LevelFailed);
        EXPECT_EQ(game().level(), &level);
        // A plain tap, without waiting: the button must still be up.
        ASSERT_TRUE(game().tap("RestartButton"));
        EXPECT_NE(next(&level), nullptr);
        EXPECT_EQ(game().scene(), "Level3Scene");
    }
}

TEST_F(WholeGame, TheRatePromptComesAfterLevelsThreeAndFifteenUntilThePlayerRates) {
    struct Case {
        int level;
        bool rated;
        bool prompt;
    };
    // Levels 2 and 16 sit next to the prompting ones and show that the prompt is tied to exact
    // levels; the last case shows that having rated silences it at level 3.
    for (const Case c : {Case{2, false, false}, Case{3, false, true}, Case{15, false, true}, Case{16, false, false},
                         Case{3, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.rated ? ", rated" : ""));
        fresh();
        consentGiven();
        save(GameConstants::PREFS_GAME_STATE_LEVEL_INT, std::to_string(c.level));
        if (c.rated) save(GameConstants::PREFS_APP_RATED_BOOL, "True");
        game().open("StartupScene");
        GameManagerScript& level = play();
        // Rolling would not do for every case: level 3 is lost when held the whole way.
        level.handleLevelCompleted();  // the goal contact, by script
        game().release();
        ASSERT_TRUE(game().tapWhenShown("ClaimButton"));
        // The wait ends on the prompt or on the next level, whichever comes first, and the second
        // check tells which. After level 2 the next level ends it with no RateButton shown, so
        // `prompted` is false; a timeout gives false too.
        const bool prompted = game().until([&] { return game().shows("RateButton") || game().level() != &level; }, 10.0f) &&
                              game().shows("RateButton");
        EXPECT_EQ(prompted, c.prompt);
        if (prompted) {
            ASSERT_TRUE(game().tap("RateButton"));
            EXPECT_EQ(pref(GameConstants::PREFS_APP_RATED_BOOL), "True");
            const auto& urls = game().engine().application().openedUrls();
            ASSERT_FALSE(urls.empty());
            // rfind with position 0 can match only at the start, so this tests the prefix without
            // searching the rest of the address.
            EXPECT_EQ(urls.back().rfind("market://details?id=", 0), 0u) << urls.back();
        }
        // Covers both paths: after a rating it waits for the load, and without a prompt the new
        // level is already there and it returns at once.
        EXPECT_NE(next(&level), nullptr);
        EXPECT_EQ(pref(GameConstants::PREFS_GAME_STATE_LEVEL_INT), std::to_string(c.level + 1));
    }
}

TEST_F(WholeGame, TheLevelAfterThirtyIsLevelOneWhileTheDisplayedNumberGoesOn) {
    consentGiven();
    // Both numbers start at 30 and part here: the level wraps to 1 while the displayed one becomes
    // 31.
    save(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "30");
    save(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, "30");
    game().open("StartupScene");
    GameManagerScript& level = play();
    level.handleLevelCompleted();
    game().release();
    ASSERT_TRUE(game().tapWhenShown("ClaimButton"));
    GameManagerScript* first = next(&level);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(game().scene(), "Level1Scene");
    EXPECT_EQ(first->gameModel.gameSettings.level, 1);
    EXPECT_EQ(first->gameModel.gameSettings.levelDisplay, 31);
    EXPECT_EQ(events(), (std::vector<std::string>{"Level Start 30", "Level Completed 30"}));
}

} // namespace

namespace {
// Runs one frame after the key, so the game has handled it by the time the caller checks.
void press(GameSession& game, engine::KeyAction key) {
    game.engine().input().pressKey(key);
    game.frames(1);
}
} // namespace

// Escape (a pad's B) does what the topmost screen's close or back button does; with none, it
// pauses, and on the pause it resumes.
TEST_F(WholeGame, EscapeDoesWhatTheScreensBackButtonDoesAndElsePauses) {
    consentGiven();
    game().open("StartupScene");
    ASSERT_TRUE(game().until([&] { return homeShown(); }));
    // The manager hands out views by a general type; the cast reaches the strip's state and its
    // switch images.
    auto* home = dynamic_cast<RolvexGame::Screens::HomeViewScript*>(
        game().level()->uiViewsManager()->getView(GameConstants::HOME_VIEW));
    ASSERT_NE(home, nullptr);

    ASSERT_TRUE(game().tap("SettingsButton"));
    ASSERT_TRUE(home->isSettingsOpen());
    game().seconds(0.5f);
    ASSERT_TRUE(game().tap("GdprButton"));
    ASSERT_TRUE(game().until([&] { return game().shows("OkButton"); }));
    press(game(), engine::KeyAction::Back);
    EXPECT_TRUE(game().shows("OkButton")) << "consent stays until answered";
    EXPECT_TRUE(home->isSettingsOpen()) << "the strip under it is left alone";
    EXPECT_FALSE(game().shows("ResumeButton"));
    ASSERT_TRUE(game().tap("AcceptButton"));
    ASSERT_TRUE(game().tap("OkButton"));
    ASSERT_TRUE(game().until([&] { return !game().shows("OkButton"); }));
    // The same key now folds the strip, as no consent screen lies above it. Each Back in this test
    // closes one layer, and the pause comes only when nothing is left to close.
    press(game(), engine::KeyAction::Back);
    EXPECT_FALSE(home->isSettingsOpen()) << "the strip folds";
    EXPECT_FALSE(game().shows("ResumeButton"));

    ASSERT_TRUE(game().tap("ShopButton"));
    ASSERT_TRUE(game().until([&] { return game().shows("ShopCloseButton"); }));
    press(game(), engine::KeyAction::Back);
    EXPECT_TRUE(game().until([&] { return !game().shows("ShopCloseButton"); })) << "the shop closes";
    EXPECT_FALSE(game().shows("ResumeButton"));

    press(game(), engine::KeyAction::Back);
    EXPECT_TRUE(game().shows("ResumeButton")) << "the home screen pauses";
    EXPECT_TRUE(game().engine().gameTimeStopped());
    // The pause's buttons must answer taps even though game time is stopped.
    ASSERT_TRUE(game().tap("PauseVibrateButton"));
    ASSERT_TRUE(game().tap("PauseMusicButton"));
    press(game(), engine::KeyAction::Back);
    EXPECT_FALSE(game().shows("ResumeButton"));
    EXPECT_FALSE(game().engine().gameTimeStopped());
    EXPECT_TRUE(homeShown()) << "back where it was";
    // Compared with the saved value rather than a fixed one, so the check holds whichever way the
    // switch started.
    EXPECT_EQ(home->settingVibrateImage->sceneObject().activeSelf(),
              pref(GameConstants::PREFS_SETTING_VIBRATE_BOOL) == "True")
        << "the strip shows the switch the pause changed";
    EXPECT_EQ(pref(GameConstants::PREFS_SETTING_MUSIC_BOOL), "False");
    EXPECT_FALSE(home->settingMusicImage->sceneObject().activeSelf());
}

TEST_F(WholeGame, EscapeOnTheRatePromptIsLater) {
    consentGiven();
    save(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "3");
    game().open("StartupScene");
    GameManagerScript& level = play();
    level.handleLevelCompleted();
    game().release();
    ASSERT_TRUE(game().tapWhenShown("ClaimButton"));
    ASSERT_TRUE(game().until([&] { return game().shows("LaterButton"); }));
    press(game(), engine::KeyAction::Back);
    EXPECT_NE(next(&level), nullptr) << "the next level loads as after 'later'";
    // Passes for "False" as well as for a key never written; only a recorded rating fails.
    EXPECT_NE(pref(GameConstants::PREFS_APP_RATED_BOOL), "True");
    EXPECT_FALSE(game().engine().gameTimeStopped());
}

// A pause during play holds the ball and every clock of the level, whatever the finger does,
// until resumed; the pause's switches save as the settings strip's do, and quit ends the game.
TEST_F(WholeGame, APauseDuringPlayStopsTheLevelUntilResumed) {
    consentGiven();
    game().open("StartupScene");
    GameManagerScript& level = play();
    game().seconds(1.0f);
    press(game(), engine::KeyAction::Pause);  // its frame is the last that moves
    ASSERT_TRUE(game().shows("ResumeButton"));
    // Read after the pause's own frame, so the exact comparisons below hold: nothing may move the
    // ball or the clock by even one step.
    const float rolled = level.gameModel.playerBall.distanceTravelled;
    const float clock = level.levelTime();
    ASSERT_GT(rolled, 0.0f);
    // The finger from play() is still down throughout, which would roll the ball if the pause let
    // it through.
    game().seconds(2.0f);
    EXPECT_EQ(level.gameModel.playerBall.distanceTravelled, rolled);
    EXPECT_EQ(level.levelTime(), clock);
    EXPECT_EQ(level.gameModel.levelState, LevelState::LevelPlaying);

    // Remembered first, since the check is only that the tap changed it.
    const std::string vibrate = pref(GameConstants::PREFS_SETTING_VIBRATE_BOOL);
    ASSERT_TRUE(game().tap("PauseVibrateButton"));
    EXPECT_NE(pref(GameConstants::PREFS_SETTING_VIBRATE_BOOL), vibrate);
    ASSERT_TRUE(game().tap("PauseSoundButton"));
    EXPECT_EQ(pref(GameConstants::PREFS_SETTING_SOUND_BOOL), "False");
    EXPECT_TRUE(game().shows("ResumeButton")) << "a switch does not resume";

    press(game(), engine::KeyAction::Pause);  // P again resumes, as Escape does
    EXPECT_FALSE(game().shows("ResumeButton"));
    game().seconds(0.5f);
    EXPECT_GT(level.gameModel.playerBall.distanceTravelled, rolled) << "the finger still down rolls on";

    // Back during play opens the pause as well, this time to leave it by its button instead of a
    // key.
    press(game(), engine::KeyAction::Back);
    ASSERT_TRUE(game().tap("ResumeButton"));
    EXPECT_FALSE(game().engine().gameTimeStopped());
    // Checked before QuitButton is tapped, so the request found at the end comes from that button
    // and not from the earlier pauses.
    EXPECT_FALSE(game().engine().application().quitRequested());
    press(game(), engine::KeyAction::Back);
    ASSERT_TRUE(game().tap("QuitButton"));
    EXPECT_TRUE(game().engine().application().quitRequested());
}
