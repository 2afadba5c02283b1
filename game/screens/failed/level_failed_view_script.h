#pragma once

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"
#include "services/ads_manager.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace RolvexGame::Screens {

class LevelFailedViewData : public GameFramework::Views::UIViewData {
public:
    // `adsManager` tells whether the continue button's video can be shown; none leaves the button as
    // the template made it.
    explicit LevelFailedViewData(Model::GameModel& gameModel, const Services::AdsManager* adsManager = nullptr)
        : gameModel(gameModel), adsManager(adsManager) {}

    Model::GameModel& gameModel;
    const Services::AdsManager* adsManager;
};

class LevelFailedViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onRestartLevelButtonClick() = 0;
    virtual void onContinueLevelButtonClick() = 0;
};

// The failed screen as the game uses it.
class LevelFailedView : public GameFramework::Views::UIViewOf<LevelFailedViewData, LevelFailedViewCallback> {
public:
    virtual void rewardedVideoAvailabilityChanged(bool rewardedVideoAvailable) = 0;
};

// How far the player got, and two ways on: restart, or watch a video and roll on from where the
// ball stopped. It waits for a button for as long as it takes; the continue button greys while no
// video is ready.
class LevelFailedViewScript : public LevelFailedView {
public:
    // Filled by the screen's template.
    engine::Text* percentText = nullptr;
    engine::Text* continueText = nullptr;
    engine::Text* restartText = nullptr;
    engine::Button* continueButton = nullptr;

    void present(std::shared_ptr<LevelFailedViewData> data, std::shared_ptr<LevelFailedViewCallback> callback) override;
    void rewardedVideoAvailabilityChanged(bool rewardedVideoAvailable) override;
    void update() override;

    // Bound to the template's buttons.
    void onContinue();
    void onRestart();

    // "72", from the share of the path done (halves go to the even neighbour).
    static std::string percentDone(float distanceTravelledPercentage);

private:
    void followRewardedVideo();

    std::shared_ptr<LevelFailedViewData> levelFailedViewData;
    std::shared_ptr<LevelFailedViewCallback> levelFailedViewCallback;
    Services::RewardedVideoWatch videoWatch;
};

} // namespace RolvexGame::Screens
