#pragma once

#include <memory>
#include <optional>

namespace RolvexGame::Services {

// Implemented by whoever asks for a rewarded video (the failed and completed screens, the shop).
// Called on the main loop once the player has earned the reward, and never otherwise.
class RewardedVideoCallback {
public:
    virtual ~RewardedVideoCallback() = default;
    virtual void handleRewardedVideoComplete() = 0;
};

// Rewarded videos as the game sees them.
class AdsManager {
public:
    virtual ~AdsManager() = default;
    // Shows the loaded video for `rewardedVideoAdCallback`, which replaces any earlier requester.
    // With no video loaded nothing is shown and the requester hears nothing. The manager does not
    // keep the requester alive: one that is gone when the reward arrives misses it.
    virtual void showRewardedVideo(std::shared_ptr<RewardedVideoCallback> rewardedVideoAdCallback) = 0;
    virtual void handlePause(bool isPaused) = 0;
    // Whether showRewardedVideo would show a video now: the screens grey their video buttons
    // while it is false.
    virtual bool isRewardedVideoAvailable() const = 0;
};

// A screen's watch on whether its video button can deliver, polled every frame it is open: it
// reports the first answer after a reset and then every change. No manager: nothing to report.
class RewardedVideoWatch {
public:
    void reset() { last_.reset(); }
    template <class Changed> void poll(const AdsManager* adsManager, Changed&& changed) {
        if (!adsManager) return;
        bool available = adsManager->isRewardedVideoAvailable();
        if (last_ == available) return;
        last_ = available;
        changed(available);
    }

private:
    std::optional<bool> last_;
};

} // namespace RolvexGame::Services
