/*
 * Maps the accessors of LanguageTexts to Italian literals, so code written against the base can
 * show Italian without knowing this class. The returned views own nothing and remain valid for the
 * whole run. Calls are independent, and none of them formats anything: the consent title, consent
 * body and level message keep their {0} until the caller fills it.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Italian.
class LanguageTexts_it final : public LanguageTexts {
public:
    // The newline splits the instruction from its purpose, "TIENI PREMUTO" above "PER GIOCARE".
    // Each half should fit the label's width by itself.
    std::string_view hold_to_play_key() const override { return "TIENI PREMUTO\nPER GIOCARE"; }
    std::string_view level_key() const override { return "LIVELLO"; }
    std::string_view bonus_level_key() const override { return "LIVELLO BONUS"; }
    std::string_view completed_key() const override { return "COMPLETATO"; }
    std::string_view continue_key() const override { return "CONTINUARE?"; }
    std::string_view restart_key() const override { return "TOCCA PER RICOMINCIARE"; }
    // The participle agrees with the masculine LIVELLO, giving "LIVELLO 4 COMPLETATO" for 4.
    // Changing the noun to a feminine one would mean changing the ending too.
    std::string_view level_completed_key() const override { return "LIVELLO {0} COMPLETATO"; }
    std::string_view claim_key() const override { return "RISCUOTI"; }
    std::string_view reward_key() const override { return "RICOMPENSA"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // {0} appears once, right after the opening verb and without an article, so a name can be
    // inserted as it is.
    std::string_view gdpr_body_key() const override {
        return "Utilizzando {0} accetti i Termini di utilizzo e l’Informativa sulla privacy. Con "
               "la presente ci dai il consenso al trattamento dei tuoi dati personali in "
               "conformità con l’Informativa sulla privacy, inclusa la loro comunicazione ai "
               "nostri partner, come IronSource e i suoi partner, per mostrare annunci basati "
               "sui tuoi interessi.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Accettando confermi di avere più di 16 anni. Puoi revocare il tuo consenso in "
               "qualsiasi momento dalle Impostazioni del gioco.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ACCETTO"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Termini di utilizzo"; }
    // The body writes this name after an elided article, "l’Informativa sulla privacy", so the
    // label itself is still found there unchanged.
    std::string_view gdpr_privacy_key() const override { return "Informativa sulla privacy"; }
    std::string_view rate_title_key() const override {
        return "Ti piace il gioco? Lasciaci una valutazione!";
    }
    std::string_view rate_button_key() const override { return "VALUTA"; }
    // The accented Ù makes this nine-character label ten bytes long in UTF-8.
    std::string_view rate_later_key() const override { return "PIÙ TARDI"; }
    std::string_view shop_common_key() const override { return "COMUNE"; }
    std::string_view shop_rare_key() const override { return "RARO"; }
    std::string_view shop_secret_key() const override { return "SEGRETO"; }
    std::string_view shop_coming_soon_key() const override { return "PROSSIMAMENTE"; }
};

} // namespace RolvexGame::Localization
