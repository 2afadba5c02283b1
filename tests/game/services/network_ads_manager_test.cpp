/*
 * Tests the rewarded-video manager against a simulated ad network inside a real engine. A test
 * picks the network's behaviour, gets the manager for its engine, and steps frames so that loads,
 * videos and retries proceed in game time. The outcome is read from the log lines, whose order
 * shows the path of the events, and from requesters that count their rewards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_video_overlay.h"
#include "engine/ads/mobile_ads.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "services/network_ads_manager.h"

using RolvexGame::Services::AdsManager;
using RolvexGame::Services::NetworkAdsManager;
using RolvexGame::Services::RewardedVideoCallback;
using ::testing::HasSubstr;

namespace {

// Notes the thread as well as the count, so a test can tell that the reward arrived on the thread
// that steps the engine.
struct Requester : RewardedVideoCallback {
    int rewards = 0;
    std::thread::id thread;
    void handleRewardedVideoComplete() override {
        ++rewards;
        thread = std::this_thread::get_id();
    }
};

constexpr const char* kPlacement = "test-placement";

// The manager over a fresh engine whose network answers at once and plays one-second videos,
// unless a test asks for other behaviour.
struct AdsManagerTest : ::testing::Test {
    engine::Engine engine;
    engine::MobileAds& sdk = engine.system<engine::MobileAds>();

    AdsManagerTest() {
        engine::Log::setQuiet(true);
        engine::Log::clearRecent();
    }
    ~AdsManagerTest() override { engine::Log::setQuiet(false); }

    // The behaviour is set before getInstance(), because a new manager starts loading at once. A
    // test's own option follows the defaults after a comma: "fail-load" gives
    // "delay=0,video=1,fail-load".
    AdsManager& manager(const char* behaviour = "") {
        sdk.setBehaviour(engine::AdNetworkBehaviour::parse(std::string("delay=0,video=1") + (*behaviour ? "," : "") + behaviour));
        return NetworkAdsManager::getInstance(engine, kPlacement);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 60.0f);
    }
    // Counts whole lines that are equal, since the log was last cleared, and leaves the log as it
    // is.
    static long count(const std::string& line) {
        auto lines = engine::Log::recent();
        return std::count(lines.begin(), lines.end(), line);
    }
    // The log lines of the manager since the last call, in order.
    static std::vector<std::string> heard() {
        // Taking the lines also empties the log, so a later count() starts from zero.
        std::vector<std::string> lines = engine::Log::recent();
        engine::Log::clearRecent();
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("Ads SDK:"); });
        return lines;
    }
    void closeVideo() {
        // A failed check here leaves only this helper, which keeps a null overlay from being used;
        // the calling test goes on.
        ASSERT_NE(sdk.overlay(), nullptr);
        sdk.overlay()->close();
    }
};

constexpr const char* kLoaded = "HandleRewardedAdLoaded event received";
constexpr const char* kOpening = "HandleRewardedAdOpening event received";
constexpr const char* kEarned = "HandleRewardedAdRewarded event received for 1 Reward";
constexpr const char* kClosed = "HandleRewardedAdClosed event received";

} // namespace

TEST_F(AdsManagerTest, StartsLoadingAtOnceAndStaysTheOneInstanceForItsEngine) {
    AdsManager& ads = manager();
    frames(1);
    EXPECT_EQ(&NetworkAdsManager::getInstance(engine, kPlacement), &ads);
    EXPECT_TRUE(sdk.mediationAdapter().consent());
    EXPECT_THAT(heard(), ::testing::ElementsAre("Creating the ads manager instance", "Adapter: SimulatedAdNetwork is initialized.",
                                                "Adapter: SimulatedMediationAdapter is initialized.", kLoaded));
    ads.handlePause(true);
    ads.handlePause(false);
    // Both calls log the same word, whichever way the flag goes.
    EXPECT_THAT(heard(), ::testing::ElementsAre("Pause", "Pause"));
}

TEST_F(AdsManagerTest, AnEarnedRewardReachesTheRequesterOnTheMainLoopOnceThenAFreshVideoLoads) {
    AdsManager& ads = manager();
    frames(1);
    // Drops the start-up lines, so that the list checked below begins with the request.
    heard();
    auto requester = std::make_shared<Requester>();
    ads.showRewardedVideo(requester);
    frames(2);
    EXPECT_NE(sdk.overlay(), nullptr);
    EXPECT_EQ(requester->rewards, 0);
    // With the 2 frames before, that makes 72, enough for the 60 frames of a one-second video and
    // the events that follow it.
    frames(70);
    EXPECT_EQ(requester->rewards, 1);
    EXPECT_EQ(requester->thread, std::this_thread::get_id());
    EXPECT_THAT(heard(), ::testing::ElementsAre("Show Reward Video", kOpening, kEarned, kClosed, kLoaded));

    // Uses the video loaded after the first one closed, without asking the manager for a load.
    ads.showRewardedVideo(requester);
    frames(80);
    EXPECT_EQ(requester->rewards, 2);
}

TEST_F(AdsManagerTest, TheRewardOfTheSecondRequestGoesToTheSecondRequesterOnly) {
    AdsManager& ads = manager();
    frames(1);
    auto first = std::make_shared<Requester>();
    auto second = std::make_shared<Requester>();
    ads.showRewardedVideo(first);
    frames(2);
    // Closing the video early earns nothing, but the manager must still forget the first requester
    // before the second asks.
    closeVideo();
    frames(2);
    EXPECT_EQ(count(kClosed), 1);
    // The load at the start and the one after the early close.
    EXPECT_EQ(count(kLoaded), 2);
    ads.showRewardedVideo(second);
    frames(80);
    EXPECT_EQ(first->rewards, 0);
    EXPECT_EQ(second->rewards, 1);
}

// A failed load is tried again after a back-off in game time that doubles up to a minute, and
// starts over once a video has loaded.
TEST_F(AdsManagerTest, AFailedLoadIsRetriedWithADoublingBackOffThatALoadedVideoResets) {
    AdsManager& ads = manager("fail-load");
    auto requester = std::make_shared<Requester>();
    // Takes the log and returns only its retry lines, after checking that there are as many of
    // them as failed loads. Each call covers just the time since the log was last taken.
    auto failures = [] {
        std::vector<std::string> lines = heard();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.starts_with("HandleRewardedAdFailedToLoad event received with message: Code 2: ");
                                }),
                  std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Loading a rewarded video again in "); }));
        std::erase_if(lines, [](const std::string& l) { return !l.starts_with("Loading a rewarded video again in "); });
        return lines;
    };
    auto again = [](int seconds) { return "Loading a rewarded video again in " + std::to_string(seconds) + " s"; };
    // Loads fail at 0, 2, 6, 14, 30, 62 and 126 s.
    frames(60 * 125);
    EXPECT_THAT(failures(), ::testing::ElementsAre(again(2), again(4), again(8), again(16), again(32), again(64)));
    ads.showRewardedVideo(requester);
    EXPECT_EQ(heard().back(), "Reward Video NOT AVAILABLE!!!");
    frames(60 * 2);
    // The failure at 126 s is followed by 64 s again, not 128, which shows the upper limit.
    EXPECT_THAT(failures(), ::testing::ElementsAre(again(64)));

    // The network recovers: the next try, 64 s later, loads, and the video pays.
    sdk.setBehaviour(engine::AdNetworkBehaviour::parse("delay=0,video=1"));
    // Starts at 127 s. The retry comes 64 s after the failure at 126 s, so around 190 s: not ready
    // after these 63 s, but loaded within the next 2.
    frames(60 * 63);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    frames(60 * 2);
    ASSERT_TRUE(ads.isRewardedVideoAvailable());
    // It fails again for the video after this one: the back-off starts over at 2 s.
    sdk.setBehaviour(engine::AdNetworkBehaviour::parse("delay=0,video=1,fail-load"));
    ads.showRewardedVideo(requester);
    // Long enough for the one-second video and the failed load behind it, but too short for the
    // retry 2 s later, so exactly one wait is logged.
    frames(60 * 2);
    EXPECT_EQ(requester->rewards, 1);
    EXPECT_THAT(failures(), ::testing::ElementsAre(again(2)));
}

TEST_F(AdsManagerTest, AFailedShowIsLoggedAndTheRequesterHearsNothing) {
    // With this behaviour the load succeeds and only showing the video fails.
    AdsManager& ads = manager("fail-show");
    frames(1);
    heard();
    auto requester = std::make_shared<Requester>();
    ads.showRewardedVideo(requester);
    // Twice the length of a video, so a reward that came late would be counted.
    frames(120);
    EXPECT_EQ(sdk.overlay(), nullptr);
    EXPECT_EQ(requester->rewards, 0);
    std::vector<std::string> lines = heard();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Show Reward Video");
    EXPECT_THAT(lines[1], HasSubstr("HandleRewardedAdFailedToShow event received with message: Code 1: "));
}

TEST_F(AdsManagerTest, AVideoClosedEarlyOnlyReloadsAndARequesterThatIsGoneMissesItsReward) {
    AdsManager& ads = manager();
    frames(1);
    auto requester = std::make_shared<Requester>();
    ads.showRewardedVideo(requester);
    frames(2);
    closeVideo();
    frames(2);
    EXPECT_EQ(requester->rewards, 0);
    EXPECT_EQ(count(kLoaded), 2);

    // The temporary pointer is released at the end of this statement. The manager must not keep
    // the requester alive, or the last check would fail.
    ads.showRewardedVideo(std::make_shared<Requester>());  // nobody keeps it
    frames(80);
    // The network still reports the reward; only passing it on finds nobody.
    EXPECT_EQ(count(kEarned), 1);
    EXPECT_EQ(count("The rewarded video's requester is gone; the reward goes to no one"), 1);
}

// The manager is its engine's: another engine's, made and gone meanwhile, neither replaces it
// nor takes it along.
TEST_F(AdsManagerTest, EachEngineKeepsItsOwnManagerForItsWholeLife) {
    AdsManager& first = manager();
    frames(1);
    {
        // Lives only inside this block, so its manager ends with it while the first one goes on.
        engine::Engine other;
        other.system<engine::MobileAds>().setBehaviour(engine::AdNetworkBehaviour::parse("delay=0"));
        AdsManager& second = NetworkAdsManager::getInstance(other, kPlacement);
        EXPECT_NE(&second, &first);
        EXPECT_EQ(&NetworkAdsManager::getInstance(engine, kPlacement), &first);
        // With no delay set, one frame is enough for the second manager's video to load.
        other.step(1.0f / 60.0f);
        second.showRewardedVideo(std::make_shared<Requester>());
        // The log is shared by both engines, and only the second manager has been asked for a
        // video so far.
        EXPECT_EQ(count("Show Reward Video"), 1);
    }
    EXPECT_EQ(&NetworkAdsManager::getInstance(engine, kPlacement), &first);
    // Being the same object is not enough: the first manager must still load, play and pay after
    // the other engine is gone.
    auto requester = std::make_shared<Requester>();
    first.showRewardedVideo(requester);
    frames(80);
    EXPECT_EQ(requester->rewards, 1);
}
