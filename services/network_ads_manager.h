#pragma once

#include <memory>
#include <string>

#include "services/ads_manager.h"

namespace engine {
class Engine;
class MobileAds;
class MainLoopQueue;
class RewardedAd;
struct AdError;
struct Reward;
} // namespace engine

namespace RolvexGame::Services {

// The process's one rewarded-video manager over the engine's ads SDK. It keeps one video
// loaded: a video is requested when the manager is made and again after every close, and a
// failed load is tried again after 2, 4, 8 ... up to 64 seconds of game time (back to 2 once a
// video loads), so one bad answer of the network does not end videos for the session. The SDK's
// notifications arrive on its worker thread; the manager hands each to the engine's main-loop
// queue and handles it there, so requesters hear of rewards on the main loop. SDK failures are
// logged and otherwise ignored.
class NetworkAdsManager : public AdsManager {
public:
    // The single instance, made and initialised on the first call. Later calls return it while
    // the SDK it drives lives; a new engine (tests) gets a fresh one.
    static AdsManager& getInstance(engine::Engine& engine);

    NetworkAdsManager(const NetworkAdsManager&) = delete;
    NetworkAdsManager& operator=(const NetworkAdsManager&) = delete;
    ~NetworkAdsManager() override;

    void showRewardedVideo(std::shared_ptr<RewardedVideoCallback> rewardedVideoAdCallback) override;
    void handlePause(bool isPaused) override;
    bool isRewardedVideoAvailable() const override;

private:
    NetworkAdsManager(engine::MobileAds& sdk, engine::MainLoopQueue& mainLoop);

    void init();
    void requestRewardedAd();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleUserEarnedReward(const engine::Reward& reward);
    void HandleRewardedAdClosed();
    void retryLoad(std::uint64_t failedRequest);

    engine::MobileAds& sdk_;
    std::uint64_t sdkId_;
    engine::MainLoopQueue& mainLoop_;
    std::weak_ptr<RewardedVideoCallback> rewardedVideoAdCallback_;
    std::shared_ptr<engine::RewardedAd> rewardedAd_;
    std::uint64_t request_ = 0;   // counts requests, so a retry meant for an old one is dropped
    int failedLoadsInARow_ = 0;
    // Lets notifications already on their way to the main loop find out the manager is gone.
    std::shared_ptr<NetworkAdsManager*> self_;
};

} // namespace RolvexGame::Services
