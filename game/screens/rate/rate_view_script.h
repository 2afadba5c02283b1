#pragma once

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"

namespace engine {
class Text;
}

namespace RolvexGame::Screens {

class RateViewData : public GameFramework::Views::UIViewData {
public:
    explicit RateViewData(Model::GameModel& gameModel) : gameModel(gameModel) {}

    Model::GameModel& gameModel;
};

class RateViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onRateButtonClick() = 0;
    virtual void onRateLaterButtonClick() = 0;
};

// Asks the player to rate the game in the store: rate now, or later.
class RateViewScript : public GameFramework::Views::UIViewOf<RateViewData, RateViewCallback> {
public:
    // Filled by the screen's template.
    engine::Text* titleText = nullptr;
    engine::Text* rateButtonText = nullptr;
    engine::Text* laterButtonText = nullptr;

    // The data is not needed.
    void present(std::shared_ptr<RateViewData> data, std::shared_ptr<RateViewCallback> callback) override;

    // Bound to the template's buttons.
    void onRateButtonClick();
    void onLaterButtonClick();
    // As "later".
    bool onBack() override {
        onLaterButtonClick();
        return true;
    }

private:
    std::shared_ptr<RateViewCallback> rateViewCallback;
};

} // namespace RolvexGame::Screens
