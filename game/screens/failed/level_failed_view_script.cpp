/*
 * Fills the failed screen and passes its button presses to the callback. present checks the
 * template's fields, stores the data, writes the texts and makes the first poll for a rewarded
 * video; update repeats that poll, and the answer reaches the continue button through
 * rewardedVideoAvailabilityChanged.
 */
#include "game/screens/failed/level_failed_view_script.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/sound/game_sounds.h"
#include "game/i18n/language_manager.h"

namespace RolvexGame::Screens {

using GameFramework::Vibrations::VibrationsManager;
using GameFramework::Views::requireField;

std::string LevelFailedViewScript::percentDone(float distanceTravelledPercentage) {
    // nearbyint rounds as the floating-point environment does: to nearest, halves to even.
    return std::to_string(static_cast<long>(std::nearbyint(distanceTravelledPercentage)));
}

void LevelFailedViewScript::present(std::shared_ptr<LevelFailedViewData> data,
                                    std::shared_ptr<LevelFailedViewCallback> callback) {
    if (!data) throw std::invalid_argument("LevelFailedViewScript needs a LevelFailedViewData");
    // The three texts are dereferenced below without a test, so the fields are checked before
    // anything is stored or played.
    requireField(*this, percentText, "percentText");
    requireField(*this, continueText, "continueText");
    requireField(*this, restartText, "restartText");
    requireField(*this, continueButton, "continueButton");
    levelFailedViewData = std::move(data);
    levelFailedViewCallback = std::move(callback);
    Sound::audioPlay(Sound::FAILED);

    const auto& texts = Localization::LanguageManager::getInstance().getLanguageTexts();
    percentText->text = percentDone(levelFailedViewData->gameModel.playerBall.distanceTravelledPercentage) + "% " +
                        std::string(texts.completed_key());
    // The video button continues the level; it says so in the player's language.
    continueText->text = texts.continue_key();
    restartText->text = texts.restart_key();
    // The script can be presented more than once, so the watch is reset before this presentation's
    // first poll.
    videoWatch.reset();
    followRewardedVideo();
}

void LevelFailedViewScript::update() { followRewardedVideo(); }

void LevelFailedViewScript::followRewardedVideo() {
    // An update that comes before present has no data yet, and so no ads manager to poll.
    if (!levelFailedViewData) return;
    videoWatch.poll(levelFailedViewData->adsManager, [this](bool available) { rewardedVideoAvailabilityChanged(available); });
}

void LevelFailedViewScript::rewardedVideoAvailabilityChanged(bool rewardedVideoAvailable) {
    if (continueButton) continueButton->setInteractable(rewardedVideoAvailable);
}

void LevelFailedViewScript::onContinue() {
    // The tap and the sound follow even when the handler ignores the press.
    if (levelFailedViewCallback) levelFailedViewCallback->onContinueLevelButtonClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void LevelFailedViewScript::onRestart() {
    if (levelFailedViewCallback) levelFailedViewCallback->onRestartLevelButtonClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

} // namespace RolvexGame::Screens
