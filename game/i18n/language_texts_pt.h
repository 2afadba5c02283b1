/*
 * Returns Portuguese strings for the texts declared by LanguageTexts, from the first play prompt
 * to the shop's coming-soon label. Each accessor hands out a view of a literal built into the
 * program, so there is nothing to initialise, release or lock. The order of calls doesn't matter.
 * Callers receive {0} untouched and fill it in a string of their own, as the literal can't be
 * modified.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Portuguese.
class LanguageTexts_pt final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "SEGURE\nPARA JOGAR"; }
    std::string_view level_key() const override { return "NÍVEL"; }
    // BÔNUS is the Brazilian spelling, and the consent text says "você" and "seus dados". New
    // strings should follow the same variety.
    std::string_view bonus_level_key() const override { return "NÍVEL BÔNUS"; }
    std::string_view completed_key() const override { return "CONCLUÍDO"; }
    std::string_view continue_key() const override { return "CONTINUAR?"; }
    std::string_view restart_key() const override { return "TOQUE PARA RECOMEÇAR"; }
    // With 10 for {0} the text is "NÍVEL 10 CONCLUÍDO". A caller that skips the replacement shows
    // the braces to the player.
    std::string_view level_completed_key() const override { return "NÍVEL {0} CONCLUÍDO"; }
    std::string_view claim_key() const override { return "RESGATAR"; }
    std::string_view reward_key() const override { return "RECOMPENSA"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // The five literals form a single string, with one {0} near its start for the game's name.
    std::string_view gdpr_body_key() const override {
        return "Ao usar {0}, você concorda com os Termos de Uso e a Política de Privacidade. Por "
               "meio deste, você nos dá seu consentimento para processar seus dados pessoais de "
               "acordo com a Política de Privacidade, incluindo fornecê-los aos nossos "
               "parceiros, como a IronSource e seus parceiros, para exibir anúncios baseados em "
               "interesses.";
    }
    // Accepting confirms an age above 16, and the text points to the game's settings for
    // withdrawal, so it depends on that option being there.
    std::string_view gdpr_footer_key() const override {
        return "Ao aceitar, você confirma que tem mais de 16 anos. Você pode retirar seu "
               "consentimento a qualquer momento nas Configurações do jogo.";
    }
    std::string_view gdpr_accept_button_key() const override { return "EU ACEITO"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // Same wording and capitals as in the body, so the player can recognise the document.
    std::string_view gdpr_terms_key() const override { return "Termos de Uso"; }
    std::string_view gdpr_privacy_key() const override { return "Política de Privacidade"; }
    std::string_view rate_title_key() const override { return "Está gostando do jogo? Avalie-nos!"; }
    std::string_view rate_button_key() const override { return "AVALIAR"; }
    std::string_view rate_later_key() const override { return "MAIS TARDE"; }
    std::string_view shop_common_key() const override { return "COMUM"; }
    std::string_view shop_rare_key() const override { return "RARO"; }
    std::string_view shop_secret_key() const override { return "SECRETO"; }
    std::string_view shop_coming_soon_key() const override { return "EM BREVE"; }
};

} // namespace RolvexGame::Localization
