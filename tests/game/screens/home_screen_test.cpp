/*
 * Drives the home screen headlessly through its real command handler and view, with presses sent
 * in as engine input and results read from the model, the stored settings, the analytics events
 * and the opened links. Each test calls home() first: it fills the settings, runs the home command
 * and leaves the level loaded, and screen() relies on the view made there. Commands that the
 * screen starts for the shop and for consent are only recorded by the factory, so neither of those
 * screens opens here.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "framework/views/ui_view_of.h"
#include "game/model/game_constants.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/screens/home/home_view_command.h"
#include "game/screens/home/home_view_command_handler.h"
#include "game/shop/shop_items_manager.h"
#include "game/shop/shop_view_command.h"
#include "screen_test_world.h"

using namespace RolvexGame;
using namespace screentest;
using CommandHandlers::HomeViewCommandHandler;
using Model::LevelState;
using Screens::HomeViewScript;

namespace {

// Adds the shop to the shared world, because the home command takes a pointer to it beside the
// model.
struct HomeScreen : ::testing::Test, ScreenWorld {
    Shop::ShopItemsManager shop;

    // The settings go into both the model and the store, so a later difference between stored()
    // and these values is the screen's doing.
    void home(int level, int levelDisplay, int score = 0) {
        model.gameSettings.level = level;
        model.gameSettings.levelDisplay = levelDisplay;
        model.gameSettings.score = score;
        store.saveGameSettings(model.gameSettings);
        // The first playerManager() call builds the ball and its path and steps one frame, all
        // before the home command runs.
        run(std::make_shared<HomeViewCommandHandler>(store, views, playerManager(), analytics, commands,
                                                     engine.application()),
            std::make_shared<Commands::HomeViewCommand>(model, &shop));
        // Set by hand: the tests tell a started level from an untouched one by whether this value
        // stays. The 0.25 s after it are 15 frames for the screen to settle.
        model.levelState = LevelState::LevelLoaded;
        seconds(0.25f);
    }
    // Dereferences the view without a check, so home() must have made it. It still works once the
    // view has closed, because the manager keeps closed views under their key.
    HomeViewScript& screen() { return *GameFramework::Views::getView<HomeViewScript>(views, GameConstants::HOME_VIEW); }
    // What a marker of positions 1-4 shows: current, done, and its scale.
    struct Marker {
        bool current, done;
        float scale;
    };
    // Reads the panel by child position: the first child's first child is the current mark, the
    // second child is the done mark. Reordering the template's children would break this without a
    // compile error.
    static Marker marker(engine::SceneObject& panel) {
        return {panel.transform().child(0).child(0).sceneObject().activeSelf(),
                panel.transform().child(1).sceneObject().activeSelf(), panel.transform().localScale().x};
    }
    // Gives one entry per event of that name, holding its level, or an empty string for an event
    // without parameters. Callers can therefore check both the count and the levels.
    std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : engine.system<engine::AnalyticsService>().recent())
            if (e.name == name) out.push_back(e.parameters ? e.parameters->at("level") : "");
        return out;
    }
};

} // namespace

// The place in the group is (level - 1) % 5 + 1: level 14 gives 13 % 5 + 1 = 4, and level 30 gives
// 29 % 5 + 1 = 5, the bonus place. The title takes its number from levelDisplay instead, so level
// 1 shown as 31 reads 31.
TEST_F(HomeScreen, TheMapMarksTheLevelsPlaceInItsGroupOfFive) {
    home(1, 1);
    ASSERT_TRUE(open(GameConstants::HOME_VIEW));
    EXPECT_TRUE(open(GameConstants::SCORE_VIEW));
    EXPECT_EQ(order(GameConstants::SCORE_VIEW), GameConstants::SCORE_VIEW_SORTING_LAYER);
    struct {
        int level, levelDisplay;
        int current;  // 1-5
        std::string title;
    } cases[] = {
        {1, 1, 1, std::string(texts.level_key()) + " 1"},
        {3, 3, 3, std::string(texts.level_key()) + " 3"},
        {5, 5, 5, std::string(texts.bonus_level_key())},
        {14, 14, 4, std::string(texts.level_key()) + " 14"},
        {30, 30, 5, std::string(texts.bonus_level_key())},
        {1, 31, 1, std::string(texts.level_key()) + " 31"},  // the map starts over, the number goes on
    };
    for (const auto& c : cases) {
        model.gameSettings.level = c.level;
        model.gameSettings.levelDisplay = c.levelDisplay;
        // Presents again on the view that is already open, so each case must also undo what the
        // case before it switched on or scaled up.
        screen().present(std::make_shared<Screens::HomeViewData>(model, &shop), nullptr);
        engine::SceneObject* markers[] = {screen().level1Panel, screen().level2Panel, screen().level3Panel,
                                          screen().level4Panel};
        // For level 14 markers 1 to 3 are done and marker 4 is current at scale 1.3. At a bonus
        // level all four are done and none is current.
        for (int i = 1; i <= 4; ++i) {
            Marker m = marker(*markers[i - 1]);
            EXPECT_EQ(m.current, i == c.current) << "level " << c.level << " marker " << i;
            EXPECT_EQ(m.done, i < c.current) << "level " << c.level << " marker " << i;
            EXPECT_FLOAT_EQ(m.scale, i == c.current ? 1.3f : 1.0f);
        }
        // The fifth place is checked by its scale alone, and the titles below tell the bonus level
        // from the others.
        EXPECT_FLOAT_EQ(screen().level5Panel->transform().localScale().x, c.current == 5 ? 1.3f : 1.0f);
        bool bonus = c.current == 5;
        EXPECT_EQ(screen().levelTitlePanel->sceneObject().activeSelf(), !bonus);
        EXPECT_EQ(screen().bonusLevelTitlePanel->sceneObject().activeSelf(), bonus);
        // Exactly one of the two title panels is active, and the text is read from that one.
        engine::Transform* panel = bonus ? screen().bonusLevelTitlePanel : screen().levelTitlePanel;
        EXPECT_EQ(panel->sceneObject().getComponentInChildren<engine::Text>()->text, c.title);
    }
    EXPECT_EQ(screen().holdToPlayText->text, texts.hold_to_play_key());
}

TEST_F(HomeScreen, APressOffTheButtonsStartsTheLevelOnceAndTheFingerStaysForTheBall) {
    home(7, 7);
    // The middle of the screen, where no button is.
    engine.input().press(engine::Input::kScript, {360.0f, 640.0f});
    frames(1);
    EXPECT_EQ(model.levelState, LevelState::LevelPlaying);
    // Checked before the release below, while the finger is still down: the UI must not claim the
    // touch that goes on to steer the ball.
    EXPECT_FALSE(engine.system<engine::UiSystem>().anyTouchTakenByUi()) << "the same finger rolls the ball";
    EXPECT_TRUE(playerManager().levelPlaying);
    EXPECT_FALSE(open(GameConstants::HOME_VIEW));
    EXPECT_FALSE(open(GameConstants::SCORE_VIEW));
    EXPECT_TRUE(open(GameConstants::LEVEL_PROGRESS_VIEW));
    EXPECT_EQ(events("Level Start"), std::vector<std::string>{"7"});
    engine.input().release(engine::Input::kScript);
    frames(1);

    // Later presses (the screen is closing under the finger) start nothing again.
    screen().onScreenPressed();
    // A different state makes a second start visible, since starting would turn it back into
    // LevelPlaying.
    model.levelState = LevelState::LevelFailed;
    screen().onScreenPressed();
    EXPECT_EQ(events("Level Start").size(), 1u);
    EXPECT_EQ(model.levelState, LevelState::LevelFailed);
}

TEST_F(HomeScreen, VibrationIsStoredSwitchedAndTicksOnlyWhenTurnedOn) {
    home(2, 2);
    // The test relies on vibration being on in fresh settings, so that the first tap on the button
    // turns it off.
    ASSERT_TRUE(model.gameSettings.vibrate);
    ASSERT_TRUE(tap("SettingsButton"));
    EXPECT_TRUE(screen().isSettingsOpen());
    EXPECT_TRUE(screen().settingsAnimator->getBool(GameConstants::SETTINGS_ANIMATION_PARAMETER));
    seconds(0.3f);
    // Counted after the settings button was tapped, so that whatever that press played does not
    // enter the comparison.
    int taps = played(engine::HapticImpact::Light);
    ASSERT_TRUE(tap("VibrateButton"));
    EXPECT_FALSE(stored().vibrate);
    EXPECT_FALSE(screen().settingVibrateImage->sceneObject().activeSelf());
    EXPECT_EQ(played(engine::HapticImpact::Light), taps) << "off: no tap for the press that turned it off";
    ASSERT_TRUE(tap("VibrateButton"));
    EXPECT_TRUE(stored().vibrate);
    EXPECT_TRUE(screen().settingVibrateImage->sceneObject().activeSelf());
    EXPECT_EQ(played(engine::HapticImpact::Light), taps + 1);
    EXPECT_EQ(model.levelState, LevelState::LevelLoaded) << "a button press does not start the level";
    ASSERT_TRUE(tap("SettingsButton"));
    EXPECT_FALSE(screen().isSettingsOpen());
}

// A press beside the open settings strip folds it and does nothing else; the next one plays.
TEST_F(HomeScreen, APressOffTheOpenSettingsOnlyFoldsThem) {
    home(4, 4);
    ASSERT_TRUE(tap("SettingsButton"));
    ASSERT_TRUE(screen().isSettingsOpen());
    engine.input().press(engine::Input::kScript, {360.0f, 640.0f});
    frames(1);
    EXPECT_FALSE(screen().isSettingsOpen());
    EXPECT_FALSE(screen().settingsAnimator->getBool(GameConstants::SETTINGS_ANIMATION_PARAMETER));
    EXPECT_EQ(model.levelState, LevelState::LevelLoaded);
    EXPECT_TRUE(events("Level Start").empty());
    EXPECT_TRUE(open(GameConstants::HOME_VIEW));
    // The finger has to come up first, so that the press below is a new one and not the same one
    // held.
    engine.input().release(engine::Input::kScript);
    frames(1);

    engine.input().press(engine::Input::kScript, {360.0f, 640.0f});
    frames(1);
    EXPECT_EQ(model.levelState, LevelState::LevelPlaying);
    EXPECT_EQ(events("Level Start"), std::vector<std::string>{"4"});
}

TEST_F(HomeScreen, ShopConsentAndTheSocialLinks) {
    // Sits exactly on the limit: 500 coins show the mark, while the 499 of the next test do not.
    home(2, 2, 500);  // enough for the beach ball
    ASSERT_TRUE(shown("ShopNotification"));
    ASSERT_TRUE(tap("ShopButton"));
    EXPECT_FALSE(shown("ShopNotification")) << "hidden by the press, shop bought from or not";
    // home() has used up the factory's only handler, so the command sent by the button is recorded
    // here instead of run.
    ASSERT_EQ(factory.dropped.size(), 1u);
    EXPECT_NE(dynamic_cast<Commands::ShopViewCommand*>(factory.dropped[0].get()), nullptr);
    EXPECT_EQ(events("Button Click Shop").size(), 1u);

    tap("SettingsButton");
    // Gives the settings strip 18 frames to unfold before the buttons on it are tapped.
    seconds(0.3f);
    ASSERT_TRUE(tap("GdprButton"));
    ASSERT_EQ(factory.dropped.size(), 2u);
    EXPECT_NE(dynamic_cast<Commands::GdprViewCommand*>(factory.dropped[1].get()), nullptr);
    ASSERT_TRUE(tap("InstagramButton"));
    ASSERT_TRUE(tap("TikTokButton"));
    ASSERT_EQ(engine.application().openedUrls().size(), 2u);
    EXPECT_EQ(engine.application().openedUrls()[0], GameConstants::MARDUN_APPS_INSTAGRAM_URL);
    EXPECT_EQ(engine.application().openedUrls()[1], GameConstants::MARDUN_APPS_TIKTOK_URL);
    EXPECT_TRUE(open(GameConstants::HOME_VIEW));
    EXPECT_EQ(model.levelState, LevelState::LevelLoaded);
}

TEST_F(HomeScreen, NoShopMarkWhileTheNextBallIsTooDear) {
    // One coin short of the beach ball's 500.
    home(2, 2, 499);
    EXPECT_FALSE(shown("ShopNotification"));
}

// The mark follows what it stands for while the screen stays open underneath the shop: coins
// that arrive, a purchase. Pressing the shop button hides it for the offer the player saw.
TEST_F(HomeScreen, TheShopMarkFollowsCoinsAndPurchasesWithoutARedraw) {
    using Model::PlayerBallEnum;
    // The balance runs 499, 999, 1099, 599, 1599 and 2099 over the steps. At 1099 the basketball's
    // 1000 is covered too, yet the mark stays hidden, because the next ball is still the beach
    // ball whose offer was already seen.
    home(2, 2, 499);
    Model::GameSettings& settings = model.gameSettings;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool mark;
    } steps[] = {
        {"too dear", [] {}, false},
        {"coins from a video", [&] { settings.score += 500; }, true},
        {"shop pressed", [&] { ASSERT_TRUE(tap("ShopButton")); }, false},
        {"shop closed, nothing changed", [] {}, false},
        {"more coins for the same ball", [&] { settings.score += 100; }, false},
        {"beach ball bought, basketball too dear",
         [&] {
             // Ownership and coins change within one step, with no frame between them, so the
             // screen sees only the finished purchase: 1099 - 500 = 599.
             settings.ownedItems.push_back(PlayerBallEnum::BeachBall);
             settings.score -= 500;
         },
         false},
        {"coins for the basketball", [&] { settings.score += 1000; }, true},
        {"shop pressed again", [&] { ASSERT_TRUE(tap("ShopButton")); }, false},
        {"basketball bought, the volleyball paid for too",
         [&] {
             // 1599 + 1500 - 1000 leaves 2099. The next ball is now a different one, so the
             // earlier press no longer hides the mark.
             settings.score += 1500;
             settings.ownedItems.push_back(PlayerBallEnum::BasketBall);
             settings.score -= 1000;
         },
         true},
    };
    for (const Step& step : steps) {
        // The change goes straight into the model and nothing calls present(), so one frame has to
        // be enough for the screen to notice it.
        step.change();
        frames(1);
        EXPECT_EQ(shown("ShopNotification"), step.mark) << step.what;
    }
}
