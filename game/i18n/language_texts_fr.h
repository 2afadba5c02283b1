/*
 * Delivers the French texts through the LanguageTexts accessors as views of literals, with no
 * state and no required call order. French typography shapes several of the strings: no-break
 * spaces stand before question and exclamation marks, and apostrophes are the curved character.
 * Fonts used for these texts need both glyphs. The {0} markers are handed out unreplaced.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// French.
class LanguageTexts_fr final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "MAINTENEZ\nPOUR JOUER"; }
    std::string_view level_key() const override { return "NIVEAU"; }
    std::string_view bonus_level_key() const override { return "NIVEAU BONUS"; }
    std::string_view completed_key() const override { return "TERMINÉ"; }
    std::string_view continue_key() const override { return "CONTINUER\u00A0?"; }
    std::string_view restart_key() const override { return "TOUCHEZ POUR RECOMMENCER"; }
    std::string_view level_completed_key() const override { return "NIVEAU {0} TERMINÉ"; }
    std::string_view claim_key() const override { return "RÉCUPÉRER"; }
    std::string_view reward_key() const override { return "RÉCOMPENSE"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // "Qu’" is elided because IronSource starts with a vowel. A partner name starting with a
    // consonant would need "que" and a space instead.
    std::string_view gdpr_body_key() const override {
        return "En utilisant {0}, vous acceptez les Conditions d’utilisation et la Politique de "
               "confidentialité. Par la présente, vous nous donnez votre consentement au "
               "traitement de vos données personnelles conformément à la Politique de "
               "confidentialité, y compris leur communication à nos partenaires, tels "
               "qu’IronSource et ses partenaires, afin d’afficher des publicités basées sur vos "
               "centres d’intérêt.";
    }
    std::string_view gdpr_footer_key() const override {
        return "En acceptant, vous confirmez avoir plus de 16 ans. Vous pouvez retirer votre "
               "consentement à tout moment depuis les Paramètres du jeu.";
    }
    std::string_view gdpr_accept_button_key() const override { return "J’ACCEPTE"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // The apostrophe is the curved one, as in the body. A comparison with a text typed with a
    // straight apostrophe would not match.
    std::string_view gdpr_terms_key() const override { return "Conditions d’utilisation"; }
    std::string_view gdpr_privacy_key() const override { return "Politique de confidentialité"; }
    // Both marks get a no-break space before them, while the space between the two sentences is an
    // ordinary one where the line may wrap.
    std::string_view rate_title_key() const override {
        return "Vous aimez le jeu\u00A0? Donnez-nous une note\u00A0!";
    }
    std::string_view rate_button_key() const override { return "NOTER"; }
    std::string_view rate_later_key() const override { return "PLUS TARD"; }
    std::string_view shop_common_key() const override { return "COMMUN"; }
    std::string_view shop_rare_key() const override { return "RARE"; }
    std::string_view shop_secret_key() const override { return "SECRET"; }
    std::string_view shop_coming_soon_key() const override { return "BIENTÔT DISPONIBLE"; }
};

} // namespace RolvexGame::Localization
