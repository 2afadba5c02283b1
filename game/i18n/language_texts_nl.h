/*
 * Provides the Dutch texts as overrides of the LanguageTexts accessors, each tied to one literal.
 * Nothing is loaded or cached, so a new table object is ready at once and its methods can be
 * called in any order. The views stay usable after that object is destroyed. A caller that shows
 * the level message or the consent title and body must first replace the {0} they contain.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Dutch.
class LanguageTexts_nl final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "HOUD INGEDRUKT\nOM TE SPELEN"; }
    std::string_view level_key() const override { return "LEVEL"; }
    // Dutch writes the compound as one word, so there is no space at which a narrow label could
    // wrap it.
    std::string_view bonus_level_key() const override { return "BONUSLEVEL"; }
    std::string_view completed_key() const override { return "VOLTOOID"; }
    std::string_view continue_key() const override { return "DOORGAAN?"; }
    // At 26 characters this is much longer than the English "TAP TO RESTART" with 14, so the
    // prompt needs spare width or wrapping.
    std::string_view restart_key() const override { return "TIK OM OPNIEUW TE BEGINNEN"; }
    std::string_view level_completed_key() const override { return "LEVEL {0} VOLTOOID"; }
    std::string_view claim_key() const override { return "OPHALEN"; }
    std::string_view reward_key() const override { return "BELONING"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // Each literal but the last ends in a space. Without it, the first join would read
    // "hetPrivacybeleid".
    std::string_view gdpr_body_key() const override {
        return "Door {0} te gebruiken, ga je akkoord met de Gebruiksvoorwaarden en het "
               "Privacybeleid. Hierbij geef je ons toestemming om je persoonsgegevens te "
               "verwerken in overeenstemming met het Privacybeleid, inclusief het verstrekken "
               "ervan aan onze partners zoals IronSource en diens partners om op interesses "
               "gebaseerde advertenties te tonen.";
    }
    // Consent is tied here to being older than 16 and to a way of withdrawing it through Settings.
    // Both statements must stay true of the game.
    std::string_view gdpr_footer_key() const override {
        return "Door te accepteren bevestig je dat je ouder bent dan 16 jaar. Je kunt je "
               "toestemming op elk moment intrekken via Instellingen in de game.";
    }
    std::string_view gdpr_accept_button_key() const override { return "IK GA AKKOORD"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Gebruiksvoorwaarden"; }
    // Matches the word used in the body, where it occurs twice. A new term has to replace all
    // three.
    std::string_view gdpr_privacy_key() const override { return "Privacybeleid"; }
    std::string_view rate_title_key() const override {
        return "Vind je de game leuk? Geef ons een beoordeling!";
    }
    std::string_view rate_button_key() const override { return "BEOORDELEN"; }
    std::string_view rate_later_key() const override { return "LATER"; }
    std::string_view shop_common_key() const override { return "GEWOON"; }
    std::string_view shop_rare_key() const override { return "ZELDZAAM"; }
    std::string_view shop_secret_key() const override { return "GEHEIM"; }
    std::string_view shop_coming_soon_key() const override { return "BINNENKORT"; }
};

} // namespace RolvexGame::Localization
