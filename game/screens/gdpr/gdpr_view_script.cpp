/*
 * Shows the consent texts and ties the OK button to the check mark. present checks the fields,
 * writes the texts and clears the mark; onAcceptButtonClick then flips mark and button together.
 * The remaining presses go to the callback, which is left to store the consent and close the
 * screen.
 */
#include "game/screens/gdpr/gdpr_view_script.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/i18n/language_manager.h"
#include "game/sound/game_sounds.h"

namespace RolvexGame::Screens {

using GameFramework::Views::requireField;

void GdprViewScript::present(std::shared_ptr<GdprViewData>, std::shared_ptr<GdprViewCallback> callback) {
    requireField(*this, titleText, "titleText");
    requireField(*this, bodyText, "bodyText");
    requireField(*this, footerText, "footerText");
    requireField(*this, acceptButtonText, "acceptButtonText");
    requireField(*this, okButtonText, "okButtonText");
    requireField(*this, termsText, "termsText");
    requireField(*this, privacyText, "privacyText");
    requireField(*this, okButton, "okButton");
    requireField(*this, checkMarkImage, "checkMarkImage");
    gdprViewCallback = std::move(callback);

    const auto& texts = Localization::LanguageManager::getInstance().getLanguageTexts();
    std::string product = engine().application().productName();
    // The translated title and body are format strings known only at run time, hence fmt::runtime:
    // a {} in them takes the product name, and a malformed one makes fmt::format throw here
    // instead of failing the build.
    titleText->text = fmt::format(fmt::runtime(texts.gdpr_title_key()), product);
    bodyText->text = fmt::format(fmt::runtime(texts.gdpr_body_key()), product);
    footerText->text = texts.gdpr_footer_key();
    acceptButtonText->text = texts.gdpr_accept_button_key();
    okButtonText->text = texts.gdpr_ok_button_key();
    termsText->text = texts.gdpr_terms_key();
    privacyText->text = texts.gdpr_privacy_key();

    // Mark and button are set as a pair, because onAcceptButtonClick works out the next state from
    // the mark alone.
    checkMarkImage->sceneObject().setActive(false);
    okButton->setInteractable(false);
}

void GdprViewScript::onAcceptButtonClick() {
    // The mark's active flag is the only record of the choice. Hidden gives checked = true, which
    // shows the mark and enables OK; the next press gives false and undoes both.
    bool checked = !checkMarkImage->sceneObject().activeSelf();
    checkMarkImage->sceneObject().setActive(checked);
    okButton->setInteractable(checked);
    Sound::audioPlay(Sound::BUTTON);
}

void GdprViewScript::onOkButtonClick() {
    // The mark is not read here: this relies on okButton being interactable only while the mark is
    // set.
    if (gdprViewCallback) gdprViewCallback->onGdprAcceptClick();
    Sound::audioPlay(Sound::BUTTON);
}

void GdprViewScript::onTermsClick() {
    if (gdprViewCallback) gdprViewCallback->onTermsClick();
    Sound::audioPlay(Sound::BUTTON);
}

void GdprViewScript::onPrivacyClick() {
    if (gdprViewCallback) gdprViewCallback->onPrivacyClick();
    Sound::audioPlay(Sound::BUTTON);
}

} // namespace RolvexGame::Screens
