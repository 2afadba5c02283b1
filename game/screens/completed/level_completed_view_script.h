#pragma once

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

class LevelCompletedViewData : public GameFramework::Views::UIViewData {
public:
    explicit LevelCompletedViewData(Model::GameModel& gameModel) : gameModel(gameModel) {}

    Model::GameModel& gameModel;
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

// Congratulates, shows the level's reward and offers it plainly or five-fold after a video.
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
    // The multiplier button stays as it is whatever the video's state.
    void rewardedVideoAvailabilityChanged(bool) override {}
    void closeClaims() override;

    // Bound to the template's buttons.
    void onClaimClick();
    void onClaimMultiplierClick();

private:
    std::shared_ptr<LevelCompletedViewData> levelCompletedViewData;
    std::shared_ptr<LevelCompletedViewCallback> levelCompletedViewCallback;
};

} // namespace RolvexGame::Screens
