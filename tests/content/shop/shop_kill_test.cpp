// A player buys ball after ball through the lottery in a child process whose saved game is the
// real SQLite file, and the child is killed with SIGKILL at random moments. After every kill the
// saved game must be whole: each ball owned once, the coins exactly what the balls cost, the
// equipped ball one that is owned. The next child goes on from what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "content/shop/shop_rig.h"
#include "content/templates/templates.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/button.h"
#include "support/temp_folder.h"

namespace {

using RolvexGame::Model::PlayerBallEnum;

constexpr int kStartCoins = 7600;  // enough for the five balls after the football (7500), and 100 over
constexpr int kChildFailed = 3;

// In the child: opens the shop on the saved game and buys the next ball whenever none is being
// drawn, stepping frames until it is killed (or has everything, then it idles).
[[noreturn]] void runBuyer(const std::filesystem::path& folder) {
    try {
        engine::Log::setQuiet(true);
        engine::TemplateRegistry registry;
        content::templates::registerTemplates(registry);
        engine::Engine engine;
        engine.setPreferences(engine::SqlitePreferenceStore::open(folder, [](std::string_view) { ::_exit(kChildFailed); }));
        ShopRig rig(engine.world(), registry, engine.preferences());
        engine.step(1.0f / 60.0f);
        rig.begin();
        if (!engine.preferences().hasKey(GameConstants::PREFS_GAME_STATE_SCORE_INT)) {
            rig.model.gameSettings.score = kStartCoins;
            rig.settings.saveGameSettings(rig.model.gameSettings);
        }
        rig.open();
        while (true) {
            if (!rig.shop().lotteryRunning() && rig.shop().buyButton->interactable()) rig.shop().buyButton->press();
            engine.step(1.0f / 60.0f);
        }
    } catch (...) {
        ::_exit(kChildFailed);
    }
}

struct Saved {
    int score = 0;
    PlayerBallEnum current = PlayerBallEnum::Football;
    std::vector<PlayerBallEnum> owned;
};

Saved readSaved(const std::filesystem::path& folder) {
    auto store = engine::SqlitePreferenceStore::open(folder, [](std::string_view) {});
    GameFramework::SettingsStore::DefaultSettingsStoreManager manager(*store);
    RolvexGame::GameSettingsStore::GameSettingsStoreManager settings(manager);
    RolvexGame::Model::GameSettings s;
    settings.readGameSettings(s);
    return {s.score, s.currentItem, s.ownedItems};
}

} // namespace

TEST(ShopKill, AKilledLotteryLeavesTheOldRecordOrTheNewOneWhole) {
    testsupport::TempFolder folder;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMs(5, 120);
    const RolvexGame::Shop::ShopItemsManager shop;
    std::size_t lastOwned = 1, purchasesSeen = 0;
    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) runBuyer(folder.path());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer stopped on its own with " << WEXITSTATUS(status);

        if (!std::filesystem::exists(folder.path() / engine::SqlitePreferenceStore::FILE_NAME)) continue;
        const Saved saved = readSaved(folder.path());
        if (saved.score == 0 && saved.owned == std::vector<PlayerBallEnum>{PlayerBallEnum::Football}) continue;  // killed before the first save
        const std::set<PlayerBallEnum> distinct(saved.owned.begin(), saved.owned.end());
        EXPECT_EQ(distinct.size(), saved.owned.size()) << "a ball owned twice";
        int spent = 0;
        for (PlayerBallEnum ball : saved.owned) spent += shop.getCommonItemPrice(ball);
        EXPECT_EQ(saved.score + spent, kStartCoins) << "coins and balls disagree";
        EXPECT_TRUE(distinct.contains(saved.current)) << "the equipped ball is not owned";
        EXPECT_EQ(saved.current, saved.owned.back()) << "the last ball bought is the one equipped";
        EXPECT_GE(saved.owned.size(), lastOwned) << "a purchase was lost";
        purchasesSeen += saved.owned.size() - lastOwned;
        lastOwned = saved.owned.size();
    }
    EXPECT_GE(purchasesSeen, 1u) << "no kill came after a purchase: the test saw nothing";
    RecordProperty("balls_owned_at_the_end", static_cast<int>(lastOwned));
}
