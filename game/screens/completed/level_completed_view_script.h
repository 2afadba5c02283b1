#pragma once

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"
#include "services/ads_manager.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

class LevelCompletedViewData : public GameFramework::Views::UIViewData {
public:
    // `adsManager` tells whether the five-fold claim's video can be shown; none leaves the button
    // pressable.
    explicit LevelCompletedViewData(Model::GameModel& gameModel, const Services::AdsManager* adsManager = nullptr)
        : gameModel(gameModel), adsManager(adsManager) {}

    Model::GameModel& gameModel;
    const Services::AdsManager* adsManager;
};

class LevelCompletedViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onClaimClick() = 0;
    virtual void onClaimMultiplierClick() = 0;
};

// The completed screen as the game uses it.
class LevelCompletedView
    : public GameFramework::Views::UIViewOf<LevelCompletedViewData, LevelCompletedViewCallback> {
public:
    virtual void rewardedVideoAvailabilityChanged(bool rewardedVideoAvailable) = 0;
    // The reward is taken: neither claim can be pressed again on this screen.
    virtual void closeClaims() = 0;
};

// Congratulates, shows the level's reward and offers it plainly or five-fold after a video; the
// five-fold button greys while no video is ready.
class LevelCompletedViewScript : public LevelCompletedView {
public:
    // Filled by the screen's template.
    engine::Text* completedText = nullptr;
    engine::Text* claimText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Text* rewardCoinsText = nullptr;
    engine::Button* claimButton = nullptr;
    engine::Button* claimMultiplierButton = nullptr;

    void present(std::shared_ptr<LevelCompletedViewData> data,
                 std::shared_ptr<LevelCompletedViewCallback> callback) override;
    void rewardedVideoAvailabilityChanged(bool rewardedVideoAvailable) override;
    void closeClaims() override;
    void update() override;

    // Bound to the template's buttons.
    void onClaimClick();
    void onClaimMultiplierClick();

private:
    void followRewardedVideo();
    void refreshMultiplierButton();

    std::shared_ptr<LevelCompletedViewData> levelCompletedViewData;
    std::shared_ptr<LevelCompletedViewCallback> levelCompletedViewCallback;
    Services::RewardedVideoWatch videoWatch;
    bool rewardedVideoAvailable = true;
    bool claimsClosed = false;
};

} // namespace RolvexGame::Screens
