// The shop command handler with the game's own templates: the shop screen, the coin counter,
// the coin burst, the turning stand and the ball catalogue, over a settings store in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/template_names.h"
#include "engine/analytics/analytics_service.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/ui_system.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/screens/score/score_view_script.h"
#include "game/shop/shop_platform_manager.h"
#include "game/shop/shop_platform_script.h"
#include "game/shop/shop_view_command_handler.h"
#include "game/shop/shop_view_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "services/analytics_manager.h"
#include "content/shop/shop_rig.h"
#include "content/templates/template_test_world.h"

namespace ct = content::templates;
using RolvexGame::Model::PlayerBallEnum;

namespace {

// Counts how often the whole record was written.
struct CountingStore : engine::MemoryPreferenceStore {
    // Opening the shop through openShop also saves, so a test compares the count before and after
    // the step it looks at.
    int scoreWrites = 0;
    void setString(std::string_view key, std::string_view value) override {
        if (key == GameConstants::PREFS_GAME_STATE_SCORE_INT) ++scoreWrites;
        // The value still goes to the store in memory, or saved() would read nothing back.
        MemoryPreferenceStore::setString(key, value);
    }
};

struct ShopHandler : ::testing::Test, TemplateTestWorld {
    // Must stay above rig, which is built from it: members are constructed in the order they are
    // declared.
    CountingStore prefs;
    ShopRig rig{world, registry, prefs};
    // This and the references below are short names for parts of the rig and the engine, not
    // copies, so a change made through them is seen by the shop.
    RolvexGame::Model::GameModel& model = rig.model;
    ScriptedAds& ads = rig.ads;
    engine::AnalyticsService& analyticsService = engine.system<engine::AnalyticsService>();
    int& finished = rig.finish.count;

    // The shop is not opened here, so that each test can first set the coins and balls it needs.
    ShopHandler() {
        frames(1);
        rig.begin();
    }
    void openShop() {
        // Writes the test's settings to the store first, so the saved record and the model agree
        // when the shop opens.
        rig.settings.saveGameSettings(model.gameSettings);
        rig.open();
        frames(2);
    }
    RolvexGame::Shop::ShopViewScript& shop() { return rig.shop(); }
    RolvexGame::Model::GameSettings saved() { return rig.saved(); }
    int events(std::string_view name) {
        return static_cast<int>(std::count_if(analyticsService.recent().begin(), analyticsService.recent().end(),
                                              [&](const auto& e) { return e.name == name; }));
    }
    std::string shownBall() {
        auto* stand = rig.platform->platform();
        // With no stand, or no ball on it, the name is empty and a comparison fails instead of
        // following a null pointer.
        return stand && stand->currentBallInstance() ? stand->currentBallInstance()->name() : "";
    }
};

} // namespace

TEST_F(ShopHandler, BuyingPaysSavesEquipsAndCountsOnce) {
    model.gameSettings.score = 700;
    openShop();
    EXPECT_EQ(shownBall(), ct::ballTemplateNames(PlayerBallEnum::Football).model);
    // Taken after openShop, so the save made there is not counted as part of the purchase.
    const int writesBefore = prefs.scoreWrites;
    shop().buyButton->press();
    // 312 frames in all: 300 for the lottery and 12 for the swap.
    frames(5 * 60 + 12);  // the lottery, then the stand's swap
    // The ball costs 500, and 700 - 500 leaves 200.
    EXPECT_EQ(model.gameSettings.score, 200);
    // The new ball is added at the end, so the order matters in this comparison.
    EXPECT_EQ(model.gameSettings.ownedItems, (std::vector<PlayerBallEnum>{PlayerBallEnum::Football, PlayerBallEnum::BeachBall}));
    EXPECT_EQ(model.gameSettings.currentItem, PlayerBallEnum::BeachBall);
    EXPECT_EQ(prefs.scoreWrites - writesBefore, 1) << "saved once";
    EXPECT_EQ(saved().score, 200);
    EXPECT_EQ(saved().currentItem, PlayerBallEnum::BeachBall);
    EXPECT_EQ(events(GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_BUY_BALL_EVENT), 1);
    EXPECT_EQ(shownBall(), ct::ballTemplateNames(PlayerBallEnum::BeachBall).model) << "the stand shows it";
    auto* counter = dynamic_cast<RolvexGame::Screens::ScoreViewScript*>(rig.views->getView(GameConstants::SCORE_VIEW));
    EXPECT_EQ(counter->scoreText->text, "200") << "the counter drops at once";
    EXPECT_EQ(finished, 0) << "the shop stays open";
}

TEST_F(ShopHandler, SelectingAnOwnedBallEquipsAndSavesWithoutAnEvent) {
    model.gameSettings.ownedItems = {PlayerBallEnum::Football, PlayerBallEnum::BasketBall};
    model.gameSettings.score = 42;
    openShop();
    // Calls the handler of the card directly, with the ball's enum value as its index. The real
    // tap is tried in the swiping test.
    shop().onShopItemClick(static_cast<int>(PlayerBallEnum::BasketBall));
    frames(20);
    EXPECT_EQ(saved().currentItem, PlayerBallEnum::BasketBall);
    EXPECT_EQ(saved().score, 42);
    EXPECT_EQ(shownBall(), ct::ballTemplateNames(PlayerBallEnum::BasketBall).model);
    // The whole list is empty, so neither opening the shop nor choosing a ball sends anything.
    EXPECT_EQ(analyticsService.recent().size(), 0u);
}

TEST_F(ShopHandler, CoinsFromAVideoArePaidAndSavedBeforeTheyLand) {
    model.gameSettings.score = 300;
    openShop();
    EXPECT_FALSE(shop().buyButton->interactable());
    ads.ready = false;
    shop().getCoinsButton->press();  // in the frame the video went: the button has not greyed yet
    EXPECT_EQ(events(GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_GET_COINS_EVENT), 1);
    EXPECT_EQ(model.gameSettings.score, 300) << "no video, no coins";
    frames(1);
    EXPECT_TRUE(shop().getCoinsButton->unavailable()) << "grey while no video is ready";
    EXPECT_EQ(shop().getCoinsButton->state(), engine::Selectable::State::Disabled) << "looks it";

    // A press on the grey button still counts and asks for a video; with none to show the button
    // shakes and comes to rest where it was.
    auto& button = *shop().getCoinsButton->getComponent<engine::RectTransform>();
    const float rest = button.anchoredPosition.x;
    shop().getCoinsButton->press();
    EXPECT_EQ(events(GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_GET_COINS_EVENT), 2);
    float furthest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        furthest = std::max(furthest, std::abs(button.anchoredPosition.x - rest));
    }
    EXPECT_GT(furthest, 5.0f) << "the press on the grey button shows nothing";
    EXPECT_FLOAT_EQ(button.anchoredPosition.x, rest);
    EXPECT_EQ(model.gameSettings.score, 300);

    ads.ready = true;
    frames(1);
    EXPECT_FALSE(shop().getCoinsButton->unavailable()) << "back once one has loaded";
    shop().getCoinsButton->press();
    ads.earn();
    EXPECT_EQ(model.gameSettings.score, 800);
    EXPECT_EQ(saved().score, 800) << "saved before the coins have flown";
    auto* counter = dynamic_cast<RolvexGame::Screens::ScoreViewScript*>(rig.views->getView(GameConstants::SCORE_VIEW));
    frames(30);
    EXPECT_EQ(counter->scoreText->text, "300") << "the count-up waits for the coins";
    frames(4 * 60);
    EXPECT_EQ(counter->scoreText->text, "800");
    EXPECT_TRUE(shop().buyButton->interactable()) << "the coins' arrival re-evaluates the buy button";
}

// The video's coins end where the player sees the counter's coin, as the completed screen's do,
// not on the line from the camera's axis that misses it towards the window's edge.
TEST_F(ShopHandler, CoinsFromAVideoLandOnTheCounterAsTheCameraSeesIt) {
    const engine::Vec2 screen{720.0f, 1280.0f};
    engine.input().setScreenSize(screen);
    openShop();
    ads.ready = true;
    shop().getCoinsButton->press();
    ads.earn();
    auto* counter = dynamic_cast<RolvexGame::Screens::ScoreViewScript*>(rig.views->getView(GameConstants::SCORE_VIEW));
    ASSERT_NE(counter, nullptr);
    auto* effect = rig.coins->effect();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->particleToTarget(), nullptr);
    const auto& camera = *rig.uiCamera->getComponent<engine::Camera>();
    const engine::Vec3 aim = camera.worldToScreenPoint(counter->getScorePosition(), screen);
    const engine::Vec3 landing = camera.worldToScreenPoint(effect->particleToTarget()->target(), screen);
    EXPECT_NEAR(landing.x, aim.x, 1.0f);
    EXPECT_NEAR(landing.y, aim.y, 1.0f);
    // And the coins get there: the last frames of each coin's flight end on that point.
    const engine::ParticleSystem& coins = *effect->coinsRewardParticleSystem;
    float closest = 1e9f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        frames(1);
        for (const engine::Particle& p : coins.particles()) {
            const engine::Vec3 seen =
                camera.worldToScreenPoint(engine::Vec3(coins.simulationToWorld() * engine::Vec4(p.position, 1.0f)), screen);
            closest = std::min(closest, glm::length(engine::Vec2(seen) - engine::Vec2(aim)));
        }
    }
    EXPECT_LT(closest, 12.0f) << "no coin reached the counter";
}

TEST_F(ShopHandler, CloseHidesTheStandAtOnceAndFinishesTheCommand) {
    openShop();
    shop().onCloseClick();
    EXPECT_EQ(finished, 1);
    // Checked before any frame runs, so the stand cannot be fading out along with the screen.
    EXPECT_FALSE(rig.platform->platform()->sceneObject().activeSelf());
    EXPECT_TRUE(shop().sceneObject().activeSelf()) << "the screen animates out";
    frames(30);
    EXPECT_FALSE(shop().sceneObject().activeSelf());
    shop().onCloseClick();
    EXPECT_EQ(finished, 1) << "a second close finishes nothing";

    // A late reward is still paid and saved.
    model.gameSettings.score = 0;
    ads.ready = true;
    // Goes straight to the handler, because the shop screen is already inactive. The score was set
    // to zero in the model only, so the 500 read back must come from the save made with the
    // reward.
    rig.handler->onGetCoinsButtonClick();
    ads.earn();
    EXPECT_EQ(saved().score, 500);
}

// The stand comes with the shop: it grows as the screen fades in, on the same curve, at every
// opening, rather than standing over the home screen before the shop is there.
TEST_F(ShopHandler, TheStandGrowsInWithTheShopAtEveryOpening) {
    // The second round shows that the stand starts small again and is not left at the full size of
    // the first opening.
    for (int opening = 1; opening <= 2; ++opening) {
        // Not openShop, which would run two frames before the first comparison.
        rig.open();
        engine::Transform& stand = rig.platform->platform()->transform().child(0);
        auto* fade = shop().getComponent<engine::CanvasGroup>();
        ASSERT_NE(fade, nullptr);
        for (int frame = 1; frame <= 30; ++frame) {
            frames(1);
            // The expected scale follows the alpha but never goes below 0.001. At an alpha of 0.5,
            // a scale between 0.48 and 0.52 passes.
            EXPECT_NEAR(stand.localScale().x, std::max(fade->alpha, 1e-3f), 0.02f) << "opening " << opening << " frame " << frame;
        }
        // Rules out a stand and a screen that agree only because neither has moved.
        EXPECT_FLOAT_EQ(stand.localScale().x, 1.0f);
        shop().onCloseClick();
        // Lets the closing animation end before the next opening.
        frames(30);
    }
}

// A lottery that ends while the shop animates out still buys its ball, but the stand stays down.
TEST_F(ShopHandler, ALotteryEndingDuringTheCloseBuysWithoutShowingTheStand) {
    // Exactly the price of the ball, so a completed purchase leaves 0.
    model.gameSettings.score = 500;
    openShop();
    shop().buyButton->press();
    // 288 frames, 12 short of the lottery's 300. The 30 frames after the close carry it past its
    // end while the screen is still on its way out.
    frames(5 * 60 - 12);
    shop().onCloseClick();
    frames(30);
    EXPECT_EQ(saved().currentItem, PlayerBallEnum::BeachBall);
    EXPECT_EQ(saved().score, 0);
    EXPECT_FALSE(rig.platform->platform()->sceneObject().activeSelf());
}

// A finger that swipes across the cards turns the page without pressing the card it started on;
// the tab headers turn it back.
TEST_F(ShopHandler, SwipingTurnsThePagesAndTheTabsTurnThemBack) {
    // Set before any position is resolved, so the taps and the layout use the same 720 x 1280
    // screen.
    engine.input().setScreenSize({720.0f, 1280.0f});
    // The swipe starts on the card of an owned ball. Had it counted as a press, BeachBall would be
    // equipped, and the check on currentItem would show it.
    model.gameSettings.ownedItems = {PlayerBallEnum::Football, PlayerBallEnum::BeachBall};
    openShop();
    auto resolve = engine.system<engine::UiSystem>().tapResolver();
    const auto card = resolve("ShopItem1");
    // Nothing is returned when the name cannot be resolved, and the value is used unchecked in the
    // next steps.
    ASSERT_TRUE(card.has_value());
    engine.input().press(engine::Input::kScript, *card);
    frames(1);
    // Ten moves of 40 pixels end 400 to the left, more than half the screen width. A frame after
    // each one lets the UI follow a drag instead of a single jump.
    for (int i = 1; i <= 10; ++i) {
        engine.input().move(engine::Input::kScript, *card - engine::Vec2(40.0f * i, 0.0f));
        frames(1);
    }
    engine.input().release(engine::Input::kScript);
    // Gives the pages time to settle after the release.
    frames(40);
    EXPECT_EQ(shop().shopScrollSnap->targetPage(), 1);
    EXPECT_EQ(shop().selectedTab(), 1);
    EXPECT_EQ(model.gameSettings.currentItem, PlayerBallEnum::Football) << "the swipe pressed no card";
    // The buttons of the common page must go with it, or they would stay on view over the other
    // page.
    EXPECT_FALSE(shop().commonButtonsPanel->sceneObject().activeSelf());

    const auto common = resolve("ShopTabCommon");
    ASSERT_TRUE(common.has_value());
    engine.input().press(engine::Input::kScript, *common);
    frames(1);
    engine.input().release(engine::Input::kScript);
    frames(40);
    EXPECT_EQ(shop().shopScrollSnap->targetPage(), 0);
    // The buy button can be found again, so the common panel is back along with its page.
    EXPECT_TRUE(resolve("ShopBuyButton").has_value());

    // And a plain tap on an owned card equips it.
    engine.input().press(engine::Input::kScript, *resolve("ShopItem1"));
    frames(1);
    engine.input().release(engine::Input::kScript);
    frames(2);
    EXPECT_EQ(model.gameSettings.currentItem, PlayerBallEnum::BeachBall);
}
