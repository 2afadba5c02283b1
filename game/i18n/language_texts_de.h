/*
 * Holds the German texts behind the LanguageTexts interface, one override per text, so a caller
 * can change language by using another table object without changing its calls. Each override
 * returns a view of a compiled-in literal. That costs no copy, can't fail at run time and leaves
 * no ownership to manage. Placeholders are not resolved here: {0} reaches the caller as three
 * plain characters.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// German.
class LanguageTexts_de final : public LanguageTexts {
public:
    // Both halves form one phrase, "HALTEN ZUM SPIELEN", with the newline in place of the space.
    // Showing it on one line means replacing the newline, not deleting it.
    std::string_view hold_to_play_key() const override { return "HALTEN\nZUM SPIELEN"; }
    std::string_view level_key() const override { return "LEVEL"; }
    std::string_view bonus_level_key() const override { return "BONUSLEVEL"; }
    std::string_view completed_key() const override { return "ABGESCHLOSSEN"; }
    std::string_view continue_key() const override { return "WEITERSPIELEN?"; }
    std::string_view restart_key() const override { return "ZUM NEUSTART TIPPEN"; }
    std::string_view level_completed_key() const override { return "LEVEL {0} ABGESCHLOSSEN"; }
    std::string_view claim_key() const override { return "ABHOLEN"; }
    std::string_view reward_key() const override { return "BELOHNUNG"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // {0} takes the game's name in mid-sentence, and the same name belongs in gdpr_title_key().
    // The wording addresses the player as "du", as do the footer and the rating request, so new
    // text should keep that form.
    std::string_view gdpr_body_key() const override {
        return "Indem du {0} nutzt, stimmst du den Nutzungsbedingungen und der "
               "Datenschutzerklärung zu. Du erteilst uns hiermit deine Einwilligung, deine "
               "personenbezogenen Daten gemäß der Datenschutzerklärung zu verarbeiten, "
               "einschließlich ihrer Weitergabe an unsere Partner wie IronSource und dessen "
               "Partner, um interessenbasierte Werbung anzuzeigen.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Mit deiner Zustimmung bestätigst du, dass du über 16 Jahre alt bist. Du kannst "
               "deine Einwilligung jederzeit in den Einstellungen im Spiel widerrufen.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ICH STIMME ZU"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Nutzungsbedingungen"; }
    // The body uses exactly this word, "Datenschutzerklärung". Change both together so the label
    // still names the document the player agrees to.
    std::string_view gdpr_privacy_key() const override { return "Datenschutzerklärung"; }
    std::string_view rate_title_key() const override { return "Gefällt dir das Spiel? Bitte bewerte uns!"; }
    std::string_view rate_button_key() const override { return "BEWERTEN"; }
    // Ä takes two bytes in UTF-8, so this six-letter label has a size() of seven.
    std::string_view rate_later_key() const override { return "SPÄTER"; }
    std::string_view shop_common_key() const override { return "GEWÖHNLICH"; }
    std::string_view shop_rare_key() const override { return "SELTEN"; }
    std::string_view shop_secret_key() const override { return "GEHEIM"; }
    std::string_view shop_coming_soon_key() const override { return "DEMNÄCHST"; }
};

} // namespace RolvexGame::Localization
