#pragma once

#include <memory>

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
};

} // namespace RolvexGame::Services
