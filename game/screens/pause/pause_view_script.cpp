/*
 * Shows the three switch marks and hands each press to the callback, without changing a setting
 * itself. The data is not kept, so a mark follows its switch only when the view is presented
 * again.
 */
#include "game/screens/pause/pause_view_script.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"

namespace RolvexGame::Screens {

using GameFramework::Views::requireField;

// The callback may be null: presses then do nothing. Null data throws before the stored callback
// is replaced.
void PauseViewScript::present(std::shared_ptr<PauseViewData> data, std::shared_ptr<PauseViewCallback> callback) {
    if (!data) throw std::invalid_argument("PauseViewScript needs a PauseViewData");
    requireField(*this, vibrateImage, "vibrateImage");
    requireField(*this, soundImage, "soundImage");
    requireField(*this, musicImage, "musicImage");
    pauseViewCallback = std::move(callback);
    const Model::GameSettings& settings = data->gameModel.gameSettings;
    vibrateImage->sceneObject().setActive(settings.vibrate);
    soundImage->sceneObject().setActive(settings.sound);
    musicImage->sceneObject().setActive(settings.music);
}

// Reports the press as handled even when there is no callback to resume the game.
bool PauseViewScript::onBack() {
    onResumeClick();
    return true;
}

// No haptic or click here: the game, and its sound, hold still under the pause.
void PauseViewScript::onResumeClick() {
    if (pauseViewCallback) pauseViewCallback->onResumeClick();
}

void PauseViewScript::onQuitClick() {
    if (pauseViewCallback) pauseViewCallback->onQuitClick();
}

void PauseViewScript::onVibrateClick() {
    if (pauseViewCallback) pauseViewCallback->onVibrateClick(*this);
}

void PauseViewScript::onSoundClick() {
    if (pauseViewCallback) pauseViewCallback->onSoundClick(*this);
}

void PauseViewScript::onMusicClick() {
    if (pauseViewCallback) pauseViewCallback->onMusicClick(*this);
}

} // namespace RolvexGame::Screens
