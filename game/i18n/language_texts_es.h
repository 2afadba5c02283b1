/*
 * Gives the Spanish version of the texts that LanguageTexts exposes, covering level messages, the
 * consent dialog, the rating request and the shop. The methods are independent constant lookups:
 * each returns a view of its own literal and touches no shared data. Since the views don't own
 * their characters, callers can copy them freely but must build a new string to fill in {0}.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Spanish.
class LanguageTexts_es final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "MANTÉN PULSADO\nPARA JUGAR"; }
    std::string_view level_key() const override { return "NIVEL"; }
    std::string_view bonus_level_key() const override { return "NIVEL EXTRA"; }
    std::string_view completed_key() const override { return "COMPLETADO"; }
    // Spanish opens a question with ¿ as well as closing it, so both marks belong to the text. In
    // UTF-8 the opening mark takes two bytes, which makes these 11 characters 12 bytes long.
    std::string_view continue_key() const override { return "¿CONTINUAR?"; }
    std::string_view restart_key() const override { return "TOCA PARA REINICIAR"; }
    std::string_view level_completed_key() const override { return "NIVEL {0} COMPLETADO"; }
    std::string_view claim_key() const override { return "RECLAMAR"; }
    std::string_view reward_key() const override { return "RECOMPENSA"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // The source splits the paragraph for line length, not for display: the result is one line
    // without newlines, and the dialog has to wrap it.
    std::string_view gdpr_body_key() const override {
        return "Al usar {0}, aceptas los Términos de uso y la Política de privacidad. Por la "
               "presente nos das tu consentimiento para tratar tus datos personales de acuerdo "
               "con la Política de privacidad, lo que incluye facilitarlos a nuestros socios, "
               "como IronSource y sus socios, para mostrar anuncios basados en tus intereses.";
    }
    // "Más de 16 años" states the age as a condition of accepting, so this text has to be visible
    // before the accept button is pressed.
    std::string_view gdpr_footer_key() const override {
        return "Al aceptar, confirmas que tienes más de 16 años. Puedes retirar tu "
               "consentimiento en cualquier momento desde los Ajustes del juego.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ACEPTO"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Términos de uso"; }
    std::string_view gdpr_privacy_key() const override { return "Política de privacidad"; }
    // A question and an exclamation follow each other here, each with its own opening and closing
    // mark.
    std::string_view rate_title_key() const override { return "¿Te gusta el juego? ¡Valóranos!"; }
    std::string_view rate_button_key() const override { return "VALORAR"; }
    std::string_view rate_later_key() const override { return "MÁS TARDE"; }
    std::string_view shop_common_key() const override { return "COMÚN"; }
    std::string_view shop_rare_key() const override { return "RARO"; }
    std::string_view shop_secret_key() const override { return "SECRETO"; }
    std::string_view shop_coming_soon_key() const override { return "PRÓXIMAMENTE"; }
};

} // namespace RolvexGame::Localization
