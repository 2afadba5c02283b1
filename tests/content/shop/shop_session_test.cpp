// A whole session of the game headless, through its own scenes, with the saved game in a real
// SQLite file: coins from a level, the shop from the home screen, coins from a video, a ball
// bought through the lottery, an owned ball equipped, another video, the shop closed; then the
// game starts again and everything is still there.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "content/content_paths.h"
#include "engine/analytics/analytics_service.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/button.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/shop/shop_view_script.h"
#include "support/game_session.h"
#include "support/temp_folder.h"

using RolvexGame::Model::PlayerBallEnum;
using testsupport::GameSession;

namespace {

struct ShopSession : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<GameSession> session;

    // The game as it starts on a device: the start-up scene, then the saved level.
    void startGame() {
        session.reset();
        auto store = engine::SqlitePreferenceStore::open(data.path(), [](std::string_view) {});
        session = std::make_unique<GameSession>(content::findContentDir(content::ContentSearch::forProcess({})),
                                                std::move(store));
        session->engine().system<engine::AnalyticsService>().openFile((data.path() / "analytics.jsonl").string());
        session->open("StartupScene");
        ASSERT_TRUE(session->until([&] { return session->shows("ShopButton"); }, 30.0f)) << "no home screen";
    }
    RolvexGame::Model::GameSettings& settings() { return session->level()->gameModel.gameSettings; }
    RolvexGame::Shop::ShopViewScript* shop() {
        auto* view = session->level()->uiViewsManager()->getView(GameConstants::SHOP_VIEW);
        return dynamic_cast<RolvexGame::Shop::ShopViewScript*>(view);
    }
    // Plays the video the shop asks for to its end.
    void watchVideo() {
        ASSERT_TRUE(session->tapWhenShown("ShopGetCoinsButton"));
        ASSERT_TRUE(session->until([&] { return session->shows("AdVideoOverlay"); }, 5.0f)) << "no video";
        ASSERT_TRUE(session->until([&] { return !session->shows("AdVideoOverlay"); }, 30.0f));
        session->seconds(3.0f);  // the coins fly to the counter
    }
    int countEvents(const std::string& name) {
        std::ifstream in(data.path() / "analytics.jsonl");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.find("\"name\": \"" + name + "\"") != std::string::npos ||
                                            line.find("\"name\":\"" + name + "\"") != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(ShopSession, EarnBuyEquipEarnCloseAndFindItAllAfterARestart) {
    engine::Log::setQuiet(true);
    // A player who has given consent and plays level 1.
    {
        auto store = engine::SqlitePreferenceStore::open(data.path(), [](std::string_view) {});
        store->setString(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, "True");
        store->setString(GameConstants::PREFS_GAME_STATE_LEVEL_INT, "1");
        store->setString(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, "1");
        store->commit();
    }
    startGame();

    // Coins from the level: hold to the goal, claim the reward.
    session->press({360.0f, 700.0f});
    ASSERT_TRUE(session->until([&] { return session->shows("ClaimButton"); }, 60.0f)) << "level 1 was not won";
    session->release();
    ASSERT_TRUE(session->tapWhenShown("ClaimButton"));
    ASSERT_TRUE(session->until([&] { return session->shows("ShopButton") && settings().score > 0; }, 30.0f));
    const int reward = settings().score;

    // The shop; a video pays 500, enough for the beach ball.
    ASSERT_TRUE(session->tap("ShopButton"));
    ASSERT_TRUE(session->until([&] { return session->shows("ShopBuyButton"); }, 5.0f));
    watchVideo();
    EXPECT_EQ(settings().score, reward + 500);
    ASSERT_TRUE(shop()->buyButton->interactable());

    // The lottery, then the purchase; a press during it changes nothing.
    ASSERT_TRUE(session->tap("ShopBuyButton"));
    EXPECT_TRUE(shop()->lotteryRunning());
    session->seconds(2.0f);
    ASSERT_TRUE(session->tap("ShopItem3"));  // locked: nothing
    session->seconds(3.5f);
    EXPECT_FALSE(shop()->lotteryRunning());
    EXPECT_EQ(settings().ownedItems, (std::vector<PlayerBallEnum>{PlayerBallEnum::Football, PlayerBallEnum::BeachBall}));
    EXPECT_EQ(settings().currentItem, PlayerBallEnum::BeachBall);
    EXPECT_EQ(settings().score, reward);
    EXPECT_EQ(shop()->buyButtonText->text, "1000");

    // Back to the football, another video, and out.
    ASSERT_TRUE(session->tap("ShopItem0"));
    EXPECT_EQ(settings().currentItem, PlayerBallEnum::Football);
    watchVideo();
    EXPECT_EQ(settings().score, reward + 500);
    ASSERT_TRUE(session->tap("ShopCloseButton"));
    session->seconds(1.0f);
    EXPECT_FALSE(session->shows("ShopBuyButton"));
    EXPECT_TRUE(session->shows("ShopButton")) << "the home screen is back";

    EXPECT_EQ(countEvents(std::string(GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_EVENT)), 1);
    EXPECT_EQ(countEvents(std::string(GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_BUY_BALL_EVENT)), 1);
    EXPECT_EQ(countEvents(std::string(GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_GET_COINS_EVENT)), 2);

    // A new run of the game finds it all.
    startGame();
    EXPECT_EQ(settings().score, reward + 500);
    EXPECT_EQ(settings().ownedItems, (std::vector<PlayerBallEnum>{PlayerBallEnum::Football, PlayerBallEnum::BeachBall}));
    EXPECT_EQ(settings().currentItem, PlayerBallEnum::Football);
    ASSERT_TRUE(session->tap("ShopButton"));
    ASSERT_TRUE(session->until([&] { return session->shows("ShopBuyButton"); }, 5.0f));
    EXPECT_EQ(shop()->buyButtonText->text, "1000");
    ASSERT_TRUE(session->tap("ShopItem1"));
    EXPECT_EQ(settings().currentItem, PlayerBallEnum::BeachBall) << "the bought ball can be equipped";
}
