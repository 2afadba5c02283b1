#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "services/ads_manager.h"

namespace engine {
class MobileAds;
class MainLoopQueue;
class RewardedAd;
struct AdError;
struct Reward;
} // namespace engine

namespace RolvexGame::Services {

// The rewarded-video manager over the engine's ads SDK, one per engine and as long-lived: the
// engine owns it as one of its systems. It keeps one video loaded: a video is requested when the
// manager is made and again after every close, and a failed load is tried again after 2, 4, 8 ...
// up to 64 seconds of game time (back to 2 once a video loads), so one bad answer of the network
// does not end videos for the session. The SDK's notifications arrive on its worker thread; the
// manager hands each to the engine's main-loop queue and handles it there, so requesters hear of
// rewards on the main loop. SDK failures are logged and otherwise ignored.
class NetworkAdsManager : public AdsManager, public engine::EngineSystem {
public:
    // The engine's one manager, made and initialised on the first call for the placement
    // `adUnitId`, telling `videoShowing` when a video starts (true) and ends (false); later calls
    // return it and ignore their arguments.
    static AdsManager& getInstance(engine::Engine& engine, std::string_view adUnitId,
                                   std::function<void(bool showing)> videoShowing = {});

    // Made by the engine (getInstance); the SDK is the engine's too and outlives it.
    NetworkAdsManager(engine::Engine& engine, std::string_view adUnitId, std::function<void(bool)> videoShowing);
    NetworkAdsManager(const NetworkAdsManager&) = delete;
    NetworkAdsManager& operator=(const NetworkAdsManager&) = delete;
    ~NetworkAdsManager() override;

    void showRewardedVideo(std::shared_ptr<RewardedVideoCallback> rewardedVideoAdCallback) override;
    void handlePause(bool isPaused) override;
    bool isRewardedVideoAvailable() const override;

private:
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
    engine::MainLoopQueue& mainLoop_;
    const std::string adUnitId_;
    const std::function<void(bool)> videoShowing_;
    std::weak_ptr<RewardedVideoCallback> rewardedVideoAdCallback_;
    std::shared_ptr<engine::RewardedAd> rewardedAd_;
    std::uint64_t request_ = 0;   // counts requests, so a retry meant for an old one is dropped
    int failedLoadsInARow_ = 0;
};

} // namespace RolvexGame::Services
