/*
 * Fills the level completed screen and decides when its two claims can be pressed. After present
 * has stored the data, each update polls the video watch, whose reports change the availability
 * flag. The five-fold button follows that flag together with the closed state of the claims.
 * Presses go on to the callback, which does the paying and may close the claims from its side.
 */
#include "game/screens/completed/level_completed_view_script.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/sound/game_sounds.h"
#include "game/i18n/language_manager.h"

namespace RolvexGame::Screens {

using GameFramework::Vibrations::VibrationsManager;
using GameFramework::Views::requireField;

void LevelCompletedViewScript::present(std::shared_ptr<LevelCompletedViewData> data,
                                       std::shared_ptr<LevelCompletedViewCallback> callback) {
    if (!data) throw std::invalid_argument("LevelCompletedViewScript needs a LevelCompletedViewData");
    // All six fields are checked before the data is stored or a text is written, so the code below
    // uses them without further tests.
    requireField(*this, completedText, "completedText");
    requireField(*this, claimText, "claimText");
    requireField(*this, rewardText, "rewardText");
    requireField(*this, rewardCoinsText, "rewardCoinsText");
    requireField(*this, claimButton, "claimButton");
    requireField(*this, claimMultiplierButton, "claimMultiplierButton");
    levelCompletedViewData = std::move(data);
    levelCompletedViewCallback = std::move(callback);

    const Model::GameModel& model = levelCompletedViewData->gameModel;
    const auto& texts = Localization::LanguageManager::getInstance().getLanguageTexts();
    // The pattern comes from the chosen language, so it is known only at run time; a pattern such
    // as "Level {}" with levelDisplay 12 would give "Level 12".
    completedText->text = fmt::format(fmt::runtime(texts.level_completed_key()), model.gameSettings.levelDisplay);
    claimText->text = texts.claim_key();
    rewardText->text = texts.reward_key();
    // The plain amount; the multiplier button shows its factor on its own.
    rewardCoinsText->text = std::to_string(model.getLevelReward());
    claimsClosed = false;
    rewardedVideoAvailable = true;
    claimButton->setInteractable(true);
    videoWatch.reset();
    followRewardedVideo();
    // Refreshed even if the poll reported nothing, because both flags were just reset.
    refreshMultiplierButton();
}

void LevelCompletedViewScript::update() { followRewardedVideo(); }

void LevelCompletedViewScript::followRewardedVideo() {
    // An update can come before present has supplied the data.
    if (!levelCompletedViewData) return;
    videoWatch.poll(levelCompletedViewData->adsManager,
                    [this](bool available) { rewardedVideoAvailabilityChanged(available); });
}

void LevelCompletedViewScript::rewardedVideoAvailabilityChanged(bool available) {
    rewardedVideoAvailable = available;
    refreshMultiplierButton();
}

// A video that loads after the reward was taken does not offer it again.
void LevelCompletedViewScript::refreshMultiplierButton() {
    if (claimMultiplierButton) claimMultiplierButton->setInteractable(rewardedVideoAvailable && !claimsClosed);
}

void LevelCompletedViewScript::closeClaims() {
    claimsClosed = true;
    // Relies on present having checked claimButton. A plain claim gets here twice, from the press
    // and from the handler's claimCoins; the second call changes nothing.
    claimButton->setInteractable(false);
    refreshMultiplierButton();
}

void LevelCompletedViewScript::onClaimClick() {
    // A plain claim pays at once, so the five-fold offer goes with it.
    closeClaims();
    // The callback may pay and even close this view before it returns; the lines after it use no
    // member.
    if (levelCompletedViewCallback) levelCompletedViewCallback->onClaimClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

void LevelCompletedViewScript::onClaimMultiplierClick() {
    // The claims stay open here, since nothing has been paid yet; the handler closes them when the
    // video's reward arrives.
    if (levelCompletedViewCallback) levelCompletedViewCallback->onClaimMultiplierClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

} // namespace RolvexGame::Screens
