/*
 * Tests rewarded ads and the main loop's work queue by stepping an Engine by hand in fixed frames,
 * so load delays and video lengths are counted in frames instead of waited for. Ad callbacks write
 * into a Recorder, which stamps each report with the current frame, and a test drains it to
 * compare what was heard and in what order. Tests set the network behaviour first, then create and
 * load an ad, step until it is ready, show it and step again. The remaining tests cover the
 * queue's ordering, teardown during a video, seeded replay and the parsing of behaviour settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_video_overlay.h"
#include "engine/ads/mobile_ads.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Tests turn seconds into steps with this length: a 0.5 s delay is 30 frames, a 2 s video 120.
constexpr float kFrame = 1.0f / 60.0f;

// What an ad reported, with the frame it arrived in, as the worker thread saw it.
struct Recorder {
    // Guards both lists, because reports are added on the worker thread while the test thread
    // drains them.
    std::mutex mutex;
    std::vector<std::string> events;
    // Runs parallel to events as reports arrive, but take() leaves it alone, so index 0 stays the
    // thread of the very first report.
    std::vector<std::thread::id> threads;
    Engine* engine = nullptr;

    // Puts the frame count in front of the text, as in "31 loaded", so one string comparison
    // checks both what was heard and when. The engine pointer must be set before the first report.
    void add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::to_string(engine->time().frameCount()) + " " + std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        // Leaves an empty list behind, so the next call returns only what was reported in between.
        return std::exchange(events, {});
    }
};

// The engine is declared before sdk because members are initialised in that order and sdk is
// looked up in it.
struct Ads : ::testing::Test {
    Engine engine;
    MobileAds& sdk = engine.system<MobileAds>();
    Recorder recorder;

    Ads() { recorder.engine = &engine; }

    // Wires all six callbacks to the recorder, so an unexpected report also shows up and breaks an
    // exact ElementsAre match.
    std::shared_ptr<RewardedAd> subscribed() {
        auto ad = sdk.createRewardedAd("unit");
        Recorder* r = &recorder;
        ad->onAdLoaded([r] { r->add("loaded"); });
        ad->onAdFailedToLoad([r](const AdError& e) { r->add("failed to load: " + e.toString()); });
        ad->onAdOpening([r] { r->add("opening"); });
        ad->onAdFailedToShow([r](const AdError& e) { r->add("failed to show: " + e.toString()); });
        ad->onUserEarnedReward([r](const Reward& w) { r->add("earned " + w.type); });
        ad->onAdClosed([r] { r->add("closed"); });
        return ad;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // Steps until the ad is ready, then discards the reports so far, so that a test hears only
    // what show() causes. The 600 limit is on the engine's total frame count, not on this call,
    // and stops a load that never succeeds from hanging the test; the ad is then returned
    // unloaded.
    std::shared_ptr<RewardedAd> loaded() {
        auto ad = subscribed();
        ad->loadAd({});
        while (!ad->isLoaded() && engine.time().frameCount() < 600) frames(1);
        recorder.take();
        return ad;
    }
};

// Marks where component updates fall among the queued work. The order pointer must be set before
// the first step, since update() uses it unchecked.
struct Updater : Component {
    std::vector<std::string>* order = nullptr;
    void update() override { order->push_back("update " + std::to_string(engine().time().frameCount())); }
};

} // namespace

TEST(MainLoopQueue, WorkFromOtherThreadsRunsInArrivalOrderBeforeTheFramesUpdates) {
    Engine engine;
    std::vector<std::string> order;
    engine.world().createObject("U").addComponent<Updater>().order = &order;
    engine.step(kFrame);
    // Joining before the next step guarantees that both items are queued, in this order, when
    // frame 2 begins.
    std::thread([&] {
        engine.mainLoop().post([&] { order.push_back("first"); });
        engine.mainLoop().post([&] { order.push_back("second"); });
    }).join();
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_THAT(order, ElementsAre("update 1", "first", "second", "update 2", "update 3"));
}

TEST(MainLoopQueue, WorkPostedWhileTheQueueRunsWaitsForTheNextFrame) {
    Engine engine;
    std::vector<std::string> order;
    engine.world().createObject("U").addComponent<Updater>().order = &order;
    // The inner item is posted while the outer one is running, so it must wait for frame 2 instead
    // of extending the drain of frame 1.
    engine.mainLoop().post([&] {
        order.push_back("outer");
        engine.mainLoop().post([&] { order.push_back("inner"); });
    });
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_THAT(order, ElementsAre("outer", "update 1", "inner", "update 2"));
}

TEST_F(Ads, ALoadIsAnsweredOnTheWorkerThreadAfterItsDelayInGameTime) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0.5"));
    auto ad = subscribed();
    frames(1);
    ad->loadAd({});  // at the end of frame 1
    // This reaches frame 30, one short of the answer: the load began at frame 1 and 0.5 s is 30
    // frames, which gives frame 31.
    frames(29);
    EXPECT_FALSE(ad->isLoaded());
    frames(2);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_THAT(recorder.take(), ElementsAre("31 loaded"));
    EXPECT_NE(recorder.threads.at(0), std::this_thread::get_id());
    // An ad that already holds a video refuses a second load by throwing, not through the failure
    // callback.
    EXPECT_THROW(ad->loadAd({}), std::logic_error);
}

TEST_F(Ads, FailedLoadsSayWhy) {
    struct Case {
        const char* behaviour;
        const char* heard;
    };
    for (const Case& c : {Case{"fill=0", "failed to load: Code 3: No fill"},
                          Case{"fail-load", "failed to load: Code 2: Network error"}}) {
        SCOPED_TRACE(c.behaviour);
        sdk.setBehaviour(AdNetworkBehaviour::parse(std::string(c.behaviour) + ",delay=0"));
        auto ad = subscribed();
        ad->loadAd({});
        frames(1);
        std::vector<std::string> heard = recorder.take();
        // Stops the test here if nothing was heard, because the next line indexes the list.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_THAT(heard[0], ::testing::HasSubstr(c.heard));
        EXPECT_FALSE(ad->isLoaded());
    }
}

TEST_F(Ads, AVideoWatchedToTheEndEarnsThenClosesAndLeavesTheScreen) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=2"));
    auto ad = loaded();
    ad->show();
    frames(2);
    AdVideoOverlay* overlay = sdk.overlay();
    ASSERT_NE(overlay, nullptr);
    // Showing uses up the loaded video, so the ad no longer counts as loaded while it plays.
    EXPECT_FALSE(ad->isLoaded());
    for (const char* name : {AdVideoOverlay::kCountdownName, AdVideoOverlay::kProgressName, AdVideoOverlay::kCloseButtonName})
        EXPECT_NE(engine.world().findObject(name), nullptr) << name;
    // Both frames since show() count as playing time: 2 - 2/60 is about 1.967 s.
    EXPECT_NEAR(overlay->remaining(), 2.0 - 2 * kFrame, 1e-6);

    EXPECT_THAT(recorder.take(), ElementsAre(::testing::EndsWith(" opening")));
    // With the two frames above this makes 127, past the 120 that a 2 s video lasts, so the video
    // ends by itself.
    frames(125);
    EXPECT_EQ(sdk.overlay(), nullptr);
    std::vector<std::string> heard = recorder.take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_THAT(heard[0], ::testing::EndsWith(" earned Reward"));
    EXPECT_THAT(heard[1], ::testing::EndsWith(" closed"));
}

TEST_F(Ads, EveryVideoCoversTheSortingLayersMadeBeforeIt) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=0.1"));
    SortingLayers& layers = engine.system<UiSystem>().sortingLayers();
    // The second pass adds a layer after the first video has already put its own layer last, so
    // showing must put it last again.
    for (const char* later : {"Views", "DebugConsole"}) {
        layers.add(later);
        auto ad = loaded();
        ad->show();
        frames(2);
        ASSERT_NE(sdk.overlay(), nullptr);
        EXPECT_EQ(layers.names().back(), MobileAds::kOverlayLayer) << later;
        // A 0.1 s video lasts 6 frames; these let it end before the next pass shows another.
        frames(10);
    }
}

TEST_F(Ads, ClosingTheVideoEarlyByTapEarnsNothing) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=30"));
    auto ad = loaded();
    ad->show();
    frames(2);
    ASSERT_NE(sdk.overlay(), nullptr);
    ScriptedInput script = ScriptedInput::parse("0 tap AdVideoCloseButton\n", "test");
    // The script names an object instead of a point, so the resolver has to be in place before the
    // first feed.
    script.setTapResolver(engine.system<UiSystem>().tapResolver());
    for (int i = 0; i < 5; ++i) {
        script.feed(engine.input(), 0.0);
        frames(1);
    }
    EXPECT_EQ(sdk.overlay(), nullptr);
    // No "earned" between the two: the 30 s video is still far from its end when it is closed.
    EXPECT_THAT(recorder.take(), ElementsAre(::testing::EndsWith(" opening"), ::testing::EndsWith(" closed")));
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(Ads, BackClosesAPlayingVideoAndNothingBelowHearsTheKeys) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=30"));
    auto ad = loaded();
    ad->show();
    frames(2);
    ASSERT_NE(sdk.overlay(), nullptr);
    // Pause is swallowed without closing the video; Back, below, is swallowed as well but does
    // close it.
    engine.input().pressKey(KeyAction::Pause);
    frames(1);
    EXPECT_FALSE(engine.input().keyPressed(KeyAction::Pause));
    EXPECT_NE(sdk.overlay(), nullptr);
    engine.input().pressKey(KeyAction::Back);
    frames(1);
    EXPECT_FALSE(engine.input().keyPressed(KeyAction::Back));
    frames(1);
    EXPECT_EQ(sdk.overlay(), nullptr);
    EXPECT_THAT(recorder.take(), ElementsAre(::testing::EndsWith(" opening"), ::testing::EndsWith(" closed")));
}

TEST_F(Ads, APlayingVideoTakesEveryTouchFromTheGameBelow) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=30"));
    auto ad = loaded();
    ad->show();
    frames(2);
    ASSERT_NE(sdk.overlay(), nullptr);
    // The touch goes down and is not released, and the overlay must claim it without closing.
    ScriptedInput script = ScriptedInput::parse("0 down 0.5 0.5\n", "test");
    script.feed(engine.input(), 0.0);
    frames(1);
    EXPECT_TRUE(engine.system<UiSystem>().anyTouchTakenByUi());
    EXPECT_NE(sdk.overlay(), nullptr);
}

TEST_F(Ads, AShowThatFailsLeavesTheVideoLoadedAndTheScreenClear) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,fail-show"));
    auto ad = loaded();
    ad->show();
    frames(2);
    EXPECT_EQ(sdk.overlay(), nullptr);
    // A failed show does not use up the video, unlike a successful one.
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_THAT(recorder.take(), ElementsAre(::testing::HasSubstr("failed to show: Code 1")));

    // This ad was never loaded. Showing it reports an error through the callback, with a different
    // code from the network's own failure, and does not throw.
    auto unloaded = subscribed();
    unloaded->show();
    frames(1);
    EXPECT_THAT(recorder.take(), ElementsAre(::testing::HasSubstr("failed to show: Code 4")));
}

TEST_F(Ads, ADestroyedVideoIsHeardOfNoMoreAndLeavesTheScreen) {
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=1"));
    auto loading = subscribed();
    loading->loadAd({});
    frames(2);
    loading->destroy();
    // The load would have been answered 60 frames after it began; 72 have passed by now, so the
    // silence comes from destroy() and not from stopping too soon.
    frames(70);
    EXPECT_TRUE(recorder.take().empty());

    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=30"));
    auto showing = loaded();
    showing->show();
    frames(2);
    ASSERT_NE(sdk.overlay(), nullptr);
    // Drops the "opening" report, so the empty check below covers only what follows destroy().
    recorder.take();
    showing->destroy();
    frames(2);
    EXPECT_EQ(sdk.overlay(), nullptr);
    EXPECT_TRUE(recorder.take().empty());
    // Showing a destroyed ad throws, whereas showing an unloaded one reports a failure.
    EXPECT_THROW(showing->show(), std::logic_error);
}

TEST(AdsTeardown, AVideoOwnedByASceneCanBeShowingWhenTheEngineGoesAway) {
    // The component holds the only reference this test keeps, which ties the ad's lifetime to the
    // scene's.
    struct Owner : Component {
        std::shared_ptr<RewardedAd> ad;
    };
    Engine engine;
    MobileAds& sdk = engine.system<MobileAds>();
    sdk.setBehaviour(AdNetworkBehaviour::parse("delay=0,video=30"));
    Owner& owner = engine.world().createObject("Owner").addComponent<Owner>();
    owner.ad = sdk.createRewardedAd("unit");
    owner.ad->loadAd({});
    engine.step(kFrame);
    owner.ad->show();
    engine.step(kFrame);
    ASSERT_NE(sdk.overlay(), nullptr);
    // The ad dies with its scene while the overlay, kept across loads, is still up.
}

TEST_F(Ads, InitialisationReportsEveryAdapterInNameOrder) {
    for (const char* behaviour : {"", "fail-load"}) {
        sdk.setBehaviour(AdNetworkBehaviour::parse(behaviour));
        std::vector<std::string> heard;
        std::mutex m;
        // The callback captures this pass's locals by reference, so it has to run before the pass
        // ends; the single frame below gives it the chance.
        sdk.initialize([&](const AdapterStatusMap& statuses) {
            std::lock_guard lock(m);
            for (auto& [name, status] : statuses)
                heard.push_back(name + (status.initializationState == AdapterState::Ready ? " ready" : " not ready"));
        });
        frames(1);
        std::lock_guard lock(m);
        const std::string state = *behaviour ? " not ready" : " ready";
        EXPECT_THAT(heard, ElementsAre(std::string(MobileAds::kNetworkAdapter) + state,
                                       std::string(MobileAds::kMediationAdapter) + state));
    }
    EXPECT_THROW(sdk.createRewardedAd(" "), std::invalid_argument);
}

TEST(AdsReplay, TheSameSeedGivesTheSameFillsOnTheSameFrames) {
    // Builds a new engine and recorder for each run, so two runs share nothing but the seed.
    auto run = [](std::uint32_t seed) {
        Engine engine;
        MobileAds& sdk = engine.system<MobileAds>();
        AdNetworkBehaviour b = AdNetworkBehaviour::parse("fill=0.5,delay=0.3");
        b.seed = seed;
        sdk.setBehaviour(b);
        Recorder recorder;
        recorder.engine = &engine;
        std::vector<std::shared_ptr<RewardedAd>> ads;
        for (int i = 0; i < 40; ++i) {
            auto ad = sdk.createRewardedAd("unit");
            Recorder* r = &recorder;
            // The index tells the ads apart, so comparing two runs checks which ad was filled as
            // well as the frame.
            ad->onAdLoaded([r, i] { r->add(std::to_string(i) + " loaded"); });
            ad->onAdFailedToLoad([r, i](const AdError&) { r->add(std::to_string(i) + " no fill"); });
            ad->loadAd({});
            // Keeps each ad alive until its answer arrives, some 18 frames after its load.
            ads.push_back(ad);
            engine.step(kFrame);
        }
        // The last ad is loaded at frame 39 and is due around frame 57; stepping on to frame 70
        // leaves room for all 40 answers.
        for (int i = 0; i < 30; ++i) engine.step(kFrame);
        return recorder.take();
    };
    const std::vector<std::string> first = run(7);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(run(7), first);
    const auto filled = std::count_if(first.begin(), first.end(), [](const std::string& e) { return e.ends_with("loaded"); });
    // Half of 40 would be 20. The wide bounds only rule out a fill rate that is ignored, and the
    // fixed seed keeps the count the same from run to run.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST(AdNetworkBehaviour, ReadsEverySettingAndNamesWhatItCannotRead) {
    const AdNetworkBehaviour b = AdNetworkBehaviour::parse("delay=2.5,video=12,fill=0.25,fail-load,fail-show");
    EXPECT_EQ(b.loadDelay, 2.5);
    EXPECT_EQ(b.videoLength, 12);
    EXPECT_EQ(b.fillRate, 0.25);
    EXPECT_TRUE(b.failLoad);
    EXPECT_TRUE(b.failShow);
    EXPECT_EQ(AdNetworkBehaviour::parse(""), AdNetworkBehaviour{});

    struct Bad {
        const char* spec;
        const char* says;
    };
    // Each message must name the setting or the problem. The nan case matters because every
    // ordered comparison with NaN is false, so a plain "less than zero" check would let it
    // through.
    for (const Bad& c : {Bad{"fill=2", "fill"}, Bad{"delay=-1", "delay"}, Bad{"video=", "video"}, Bad{"video", "needs a value"},
                         Bad{"delay=1,,fail-show", "empty"}, Bad{"fast", "unknown setting 'fast'"}, Bad{"delay=nan", "delay"}}) {
        SCOPED_TRACE(c.spec);
        try {
            AdNetworkBehaviour::parse(c.spec);
            // Reached only if parse() returns normally, which means the bad setting was taken.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
        }
    }
}
