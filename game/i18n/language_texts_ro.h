/*
 * Supplies the Romanian wording for the play prompts, consent screen, rating request and shop by
 * overriding LanguageTexts, so a caller that holds the base type gets these texts through virtual
 * dispatch. The methods share no state and do not call each other. Each returns a view of a string
 * literal, which lives as long as the program, so a view stays valid even after the object is
 * gone.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Romanian.
class LanguageTexts_ro final : public LanguageTexts {
public:
    // The \n fixes where the prompt breaks into two lines, between the action and its purpose.
    std::string_view hold_to_play_key() const override { return "ȚINE APĂSAT\nCA SĂ JOCI"; }
    std::string_view level_key() const override { return "NIVELUL"; }
    std::string_view bonus_level_key() const override { return "NIVEL BONUS"; }
    std::string_view completed_key() const override { return "FINALIZAT"; }
    std::string_view continue_key() const override { return "CONTINUI?"; }
    std::string_view restart_key() const override { return "ATINGE PENTRU A REÎNCEPE"; }
    // The {0} marker is returned unfilled and holds the place of the level number: 7 gives
    // "NIVELUL 7 FINALIZAT".
    std::string_view level_completed_key() const override { return "NIVELUL {0} FINALIZAT"; }
    std::string_view claim_key() const override { return "COLECTEAZĂ"; }
    std::string_view reward_key() const override { return "RECOMPENSĂ"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // Adjacent literals are joined with nothing between them, so the space before a closing
        // quote is needed: without it "de" and "confidențialitate" would run together.
        return "Folosind {0}, ești de acord cu Termenii de utilizare și cu Politica de "
               "confidențialitate. Prin prezenta ne dai consimțământul pentru prelucrarea "
               "datelor tale personale în conformitate cu Politica de confidențialitate, "
               "inclusiv pentru furnizarea acestora către partenerii noștri, precum IronSource "
               "și partenerii săi, pentru afișarea de reclame bazate pe interese.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Acceptând, confirmi că ai peste 16 ani. Îți poți retrage consimțământul oricând "
               "din Setările jocului.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ACCEPT"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // The label stands alone and so has no article, while the consent body writes "Termenii"; the
    // two spellings differ on purpose of grammar.
    std::string_view gdpr_terms_key() const override { return "Termeni de utilizare"; }
    std::string_view gdpr_privacy_key() const override { return "Politica de confidențialitate"; }
    std::string_view rate_title_key() const override { return "Îți place jocul? Te rugăm să ne evaluezi!"; }
    std::string_view rate_button_key() const override { return "EVALUEAZĂ"; }
    std::string_view rate_later_key() const override { return "MAI TÂRZIU"; }
    std::string_view shop_common_key() const override { return "COMUNE"; }
    std::string_view shop_rare_key() const override { return "RARE"; }
    std::string_view shop_secret_key() const override { return "SECRETE"; }
    std::string_view shop_coming_soon_key() const override { return "ÎN CURÂND"; }
};

} // namespace RolvexGame::Localization
