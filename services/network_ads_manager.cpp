/*
 * Keeps a rewarded video loaded and passes the SDK's notifications on to the game. getInstance
 * makes the manager, and init starts the SDK and the first request; requestRewardedAd wires each
 * new ad's callbacks through MainLoopRelay to the matching Handle method. A failed load leads
 * through a delayed retryLoad back to requestRewardedAd, and a closed video leads there at once.
 * Loading and showing run inside guarded, so an SDK exception ends that step and not the game.
 */
#include "services/network_ads_manager.h"

#include <algorithm>
#include <exception>
#include <functional>

#include <fmt/format.h>

#include "engine/ads/mobile_ads.h"
#include "engine/engine.h"
#include "framework/helpers/helper.h"

namespace RolvexGame::Services {

namespace {

// Seconds of game time before the next load after `failures` failed loads in a row.
int retryDelay(int failures) { return 2 << std::clamp(failures - 1, 0, 5); }

// The SDK reports its failures by throwing; they never reach the game.
template <class F> void guarded(const char* what, F&& call) {
    // A throw abandons the rest of `call`, but the caller carries on after guarded returns. `what`
    // completes the log line, as in "Ads SDK error while showing a rewarded video: ...".
    try {
        call();
    } catch (const std::exception& e) {
        Helper::Log(fmt::format("Ads SDK error while {}: {}", what, e.what()));
    }
}
// Hands work for the manager to the main loop; safe to copy to and call on any thread. The
// engine runs that queue and owns the manager, so the manager is there when the work runs.
struct MainLoopRelay {
    engine::MainLoopQueue* queue;
    NetworkAdsManager* manager;

    template <class F> void operator()(F work) const { queue->post(forManager(std::move(work))); }
    // Main thread only.
    template <class F> void after(double seconds, F work) const { queue->postAfter(seconds, forManager(std::move(work))); }

    // Binds the manager to the work, giving the queue a callable without arguments. std::function
    // needs a copyable target and the lambda is not mutable, so `work` must be copyable and
    // callable as const.
    template <class F> std::function<void()> forManager(F work) const {
        return [manager = manager, work = std::move(work)] { work(*manager); };
    }
};

} // namespace

AdsManager& NetworkAdsManager::getInstance(engine::Engine& engine, std::string_view adUnitId,
                                           std::function<void(bool)> videoShowing) {
    // init runs only on the path that creates the manager, so a later call neither initialises the
    // SDK again nor replaces the loaded video.
    if (NetworkAdsManager* made = engine.findSystem<NetworkAdsManager>()) return *made;
    Helper::Log("Creating the ads manager instance");
    auto& made = engine.system<NetworkAdsManager>(adUnitId, std::move(videoShowing));
    made.init();
    return made;
}

NetworkAdsManager::NetworkAdsManager(engine::Engine& engine, std::string_view adUnitId,
                                     std::function<void(bool)> videoShowing)
    : sdk_(engine.system<engine::MobileAds>()), mainLoop_(engine.mainLoop()), adUnitId_(adUnitId),
      videoShowing_(std::move(videoShowing)) {}

NetworkAdsManager::~NetworkAdsManager() = default;

void NetworkAdsManager::init() {
    guarded("initialising", [&] {
        const MainLoopRelay relay{&mainLoop_, this};
        sdk_.initialize([relay](const engine::AdapterStatusMap& statuses) {
            // The statuses are copied into the work, because the SDK's callback may have returned
            // by the time the main loop runs it.
            relay([statuses](NetworkAdsManager&) {
                for (const auto& [name, status] : statuses) {
                    if (status.initializationState == engine::AdapterState::NotReady)
                        Helper::Log("Adapter: " + name + " not ready.");
                    else
                        Helper::Log("Adapter: " + name + " is initialized.");
                }
            });
        });
        // Constant by design: not the stored consent of the consent screen.
        sdk_.mediationAdapter().setConsent(true);
    });
    // Outside the guarded block, so the first video is requested even when initialising threw, and
    // without waiting for the adapter statuses.
    requestRewardedAd();
}

void NetworkAdsManager::requestRewardedAd() {
    guarded("requesting a rewarded video", [&] {
        if (rewardedAd_) rewardedAd_->destroy();
        // Cleared before the new ad is made: if createRewardedAd throws, the pointer stays null
        // and isRewardedVideoAvailable answers false.
        rewardedAd_.reset();
        ++request_;
        rewardedAd_ = sdk_.createRewardedAd(adUnitId_);
        // These run on the SDK's worker thread: each only hands its notification to the main loop.
        const MainLoopRelay relay{&mainLoop_, this};
        rewardedAd_->onAdLoaded([relay] { relay([](NetworkAdsManager& m) { m.HandleRewardedAdLoaded(); }); });
        rewardedAd_->onAdFailedToLoad([relay](const engine::AdError& error) {
            relay([error](NetworkAdsManager& m) { m.HandleRewardedAdFailedToLoad(error); });
        });
        rewardedAd_->onAdOpening([relay] { relay([](NetworkAdsManager& m) { m.HandleRewardedAdOpening(); }); });
        rewardedAd_->onAdFailedToShow([relay](const engine::AdError& error) {
            relay([error](NetworkAdsManager& m) { m.HandleRewardedAdFailedToShow(error); });
        });
        rewardedAd_->onUserEarnedReward([relay](const engine::Reward& reward) {
            relay([reward](NetworkAdsManager& m) { m.HandleUserEarnedReward(reward); });
        });
        rewardedAd_->onAdClosed([relay] { relay([](NetworkAdsManager& m) { m.HandleRewardedAdClosed(); }); });
        // Loading starts last, once every callback is in place, so that an early notification is
        // not missed.
        rewardedAd_->loadAd(engine::AdRequest{});
    });
}

bool NetworkAdsManager::isRewardedVideoAvailable() const { return rewardedAd_ && rewardedAd_->isLoaded(); }

void NetworkAdsManager::showRewardedVideo(std::shared_ptr<RewardedVideoCallback> rewardedVideoAdCallback) {
    // Held weakly and replaced before the check, so even a call that shows nothing displaces the
    // earlier requester.
    rewardedVideoAdCallback_ = rewardedVideoAdCallback;
    if (!isRewardedVideoAvailable()) {
        Helper::Log("Reward Video NOT AVAILABLE!!!");
        return;
    }
    Helper::Log("Show Reward Video");
    guarded("showing a rewarded video", [&] { rewardedAd_->show(); });
}

void NetworkAdsManager::handlePause(bool) { Helper::Log("Pause"); }

void NetworkAdsManager::HandleRewardedAdLoaded() {
    Helper::Log("HandleRewardedAdLoaded event received");
    failedLoadsInARow_ = 0;
}

void NetworkAdsManager::HandleRewardedAdFailedToLoad(const engine::AdError& error) {
    Helper::Log("HandleRewardedAdFailedToLoad event received with message: " + error.toString());
    // The count stops at 6, where the delay reaches its ceiling: 1 gives 2 << 0 = 2 s, 3 gives 2
    // << 2 = 8 s, 6 gives 2 << 5 = 64 s.
    failedLoadsInARow_ = std::min(failedLoadsInARow_ + 1, 6);
    const int delay = retryDelay(failedLoadsInARow_);
    Helper::Log(fmt::format("Loading a rewarded video again in {} s", delay));
    // The retry carries the number of the request current now. If that is 3 and another request
    // has made it 4 when the delay ends, retryLoad does nothing.
    MainLoopRelay{&mainLoop_, this}.after(delay, [failed = request_](NetworkAdsManager& m) { m.retryLoad(failed); });
}

void NetworkAdsManager::retryLoad(std::uint64_t failedRequest) {
    // A close may have asked for a fresh video meanwhile; that one stands.
    if (failedRequest == request_) requestRewardedAd();
}

void NetworkAdsManager::HandleRewardedAdOpening() {
    Helper::Log("HandleRewardedAdOpening event received");
    // The callback is optional, and calling an empty std::function throws, hence the test.
    if (videoShowing_) videoShowing_(true);
}

void NetworkAdsManager::HandleRewardedAdFailedToShow(const engine::AdError& error) {
    Helper::Log("HandleRewardedAdFailedToShow event received with message: " + error.toString());
    if (videoShowing_) videoShowing_(false);
}

void NetworkAdsManager::HandleUserEarnedReward(const engine::Reward& reward) {
    Helper::Log(fmt::format("HandleRewardedAdRewarded event received for {} {}", reward.amount, reward.type));
    // lock() yields a shared pointer that keeps the requester alive until its handler returns,
    // even if the handler drops the last other owner.
    if (auto requester = rewardedVideoAdCallback_.lock()) requester->handleRewardedVideoComplete();
    else Helper::Log("The rewarded video's requester is gone; the reward goes to no one");
}

void NetworkAdsManager::HandleRewardedAdClosed() {
    Helper::Log("HandleRewardedAdClosed event received");
    if (videoShowing_) videoShowing_(false);
    requestRewardedAd();
}

} // namespace RolvexGame::Services
