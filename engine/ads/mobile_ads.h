#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ads/ad_network_behaviour.h"
#include "engine/engine.h"

namespace engine {

class AdVideoOverlay;

namespace ads_detail {
class Network;
}

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
};

// What initialisation reports: each adapter's state by adapter name, in name order.
using AdapterStatusMap = std::map<std::string, AdapterStatus>;

// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// A load request; the simulated network takes no options.
struct AdRequest {};

// The mediation adapter of the second ad network, which needs the user's consent.
class MediationAdapter {
public:
    void setConsent(bool consent) { consent_ = consent; }
    bool consent() const { return consent_; }

private:
    std::atomic<bool> consent_{false};
};

// One rewarded video at the network. Subscribe before loading: every notification arrives on
// the network's worker thread, never on the main loop, as a real SDK's do, while the main loop
// waits at its sync point; a handler hands its work over (Engine::mainLoop) and must never wait
// for the main loop itself. Operations are for the main thread; after the engine is gone they do
// nothing and isLoaded() is false.
class RewardedAd {
public:
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;
    ~RewardedAd();

    void onAdLoaded(std::function<void()> handler);
    void onAdFailedToLoad(std::function<void(const AdError&)> handler);
    void onAdOpening(std::function<void()> handler);
    void onAdFailedToShow(std::function<void(const AdError&)> handler);
    void onUserEarnedReward(std::function<void(const Reward&)> handler);
    void onAdClosed(std::function<void()> handler);

    // Throws std::logic_error once destroyed or loaded before.
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    // Puts the video over the game; a video that is not loaded fails to show.
    void show();
    // Drops the video; no notification of it arrives afterwards. Showing, it leaves the screen.
    void destroy();

    const std::string& adUnitId() const { return adUnitId_; }

private:
    friend class MobileAds;
    RewardedAd(std::shared_ptr<ads_detail::Network> network, std::uint64_t id, std::string adUnitId);

    std::shared_ptr<ads_detail::Network> network_;
    std::uint64_t id_;
    std::string adUnitId_;
};

// The mobile ads SDK: a simulated ad network whose worker thread answers requests and delivers
// notifications. Its delays run in game time: at step 1 of each frame the main loop lets the
// worker catch up with the game's clock and waits for it only when it has something due, so the
// notifications of a frame are all posted before the main loop's queue runs, and a headless run
// replays exactly. Get it with engine.system<MobileAds>().
class MobileAds : public EngineSystem {
public:
    static constexpr const char* kNetworkAdapter = "SimulatedAdNetwork";
    static constexpr const char* kMediationAdapter = "SimulatedMediationAdapter";
    static constexpr const char* kOverlayLayer = "AdsOverlay";

    explicit MobileAds(Engine& engine);
    ~MobileAds() override;

    // Takes effect for requests made from now on.
    void setBehaviour(const AdNetworkBehaviour& behaviour);
    AdNetworkBehaviour behaviour() const;

    // Returns at once; `onComplete` gets the adapters' states later, on the worker thread.
    void initialize(std::function<void(const AdapterStatusMap&)> onComplete);
    MediationAdapter& mediationAdapter() { return mediation_; }
    // Throws std::invalid_argument for an empty or blank ad unit identifier.
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId);

    // Tells this SDK apart from those of engines made earlier in the process.
    std::uint64_t instanceId() const { return instanceId_; }

    // The video on the screen, if any.
    AdVideoOverlay* overlay() const;

    void events() override;
    // Called by an overlay as it goes away.
    void forget(const AdVideoOverlay& overlay);

private:
    void present(std::uint64_t ad, double length);
    void dismiss(std::uint64_t ad);

    Engine& engine_;
    std::uint64_t instanceId_;
    std::shared_ptr<ads_detail::Network> network_;
    MediationAdapter mediation_;
    std::map<std::uint64_t, AdVideoOverlay*> overlays_;  // on the screen, by ad
};

} // namespace engine
