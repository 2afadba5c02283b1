#pragma once

#include "framework/views/ui_view_of.h"
#include "game/model/game_model.h"

namespace engine {
class Image;
}

namespace RolvexGame::Screens {

class PauseViewData : public GameFramework::Views::UIViewData {
public:
    explicit PauseViewData(Model::GameModel& gameModel) : gameModel(gameModel) {}

    Model::GameModel& gameModel;
};

class PauseViewCallback : public GameFramework::Views::UIViewCallback {
public:
    virtual void onResumeClick() = 0;
    virtual void onQuitClick() = 0;
    // `pauseView` is the view pressed, so that the handler can present it again.
    virtual void onVibrateClick(GameFramework::Views::UIView& pauseView) = 0;
    virtual void onSoundClick(GameFramework::Views::UIView& pauseView) = 0;
    virtual void onMusicClick(GameFramework::Views::UIView& pauseView) = 0;
};

// The player's pause, in icons only: resume, quit, and the vibration, sound and music switches of
// the settings strip.
// Back (Escape, a pad's B) resumes.
class PauseViewScript : public GameFramework::Views::UIViewOf<PauseViewData, PauseViewCallback> {
public:
    // Filled by the screen's template: the marks shown while a switch is on.
    engine::Image* vibrateImage = nullptr;
    engine::Image* soundImage = nullptr;
    engine::Image* musicImage = nullptr;

    void present(std::shared_ptr<PauseViewData> data, std::shared_ptr<PauseViewCallback> callback) override;
    bool onBack() override;

    // Bound to the template's buttons.
    void onResumeClick();
    void onQuitClick();
    void onVibrateClick();
    void onSoundClick();
    void onMusicClick();

private:
    std::shared_ptr<PauseViewCallback> pauseViewCallback;
};

} // namespace RolvexGame::Screens
