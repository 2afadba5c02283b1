/*
 * Fills the rating prompt with texts from the language manager and passes its two buttons on to
 * the callback, with a haptic and a sound for each tap.
 */
#include "game/screens/rate/rate_view_script.h"

#include "engine/ui/graphic.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/sound/game_sounds.h"
#include "game/i18n/language_manager.h"

namespace RolvexGame::Screens {

using GameFramework::Vibrations::VibrationsManager;
using GameFramework::Views::requireField;

void RateViewScript::present(std::shared_ptr<RateViewData>, std::shared_ptr<RateViewCallback> callback) {
    // The fields are checked before the callback is stored or a label written, because the lines
    // below dereference them unchecked.
    requireField(*this, titleText, "titleText");
    requireField(*this, rateButtonText, "rateButtonText");
    requireField(*this, laterButtonText, "laterButtonText");
    rateViewCallback = std::move(callback);
    const auto& texts = Localization::LanguageManager::getInstance().getLanguageTexts();
    titleText->text = texts.rate_title_key();
    rateButtonText->text = texts.rate_button_key();
    laterButtonText->text = texts.rate_later_key();
}

void RateViewScript::onRateButtonClick() {
    if (rateViewCallback) rateViewCallback->onRateButtonClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

// Also reached through onBack, so going back gives the same haptic and sound as a tap.
void RateViewScript::onLaterButtonClick() {
    if (rateViewCallback) rateViewCallback->onRateLaterButtonClick();
    VibrationsManager::triggerLightImpact();
    Sound::audioPlay(Sound::BUTTON);
}

} // namespace RolvexGame::Screens
