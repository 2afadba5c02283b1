/*
 * Answers the text queries of LanguageTexts in Russian, one fixed literal per override, with no
 * members to set up and no order of calls to respect. Texts that need a name or number carry a {0}
 * marker, which these methods hand back unfilled. The views point at literals with static
 * lifetime, so they can be kept without copying. The wording addresses the player in the polite
 * plural, which a changed or added text needs to match.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Russian.
class LanguageTexts_ru final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "УДЕРЖИВАЙТЕ,\nЧТОБЫ ИГРАТЬ"; }
    std::string_view level_key() const override { return "УРОВЕНЬ"; }
    std::string_view bonus_level_key() const override { return "БОНУСНЫЙ УРОВЕНЬ"; }
    // This neuter form stands by itself. It cannot be reused after "УРОВЕНЬ", which is masculine
    // and takes "ПРОЙДЕН" in level_completed_key().
    std::string_view completed_key() const override { return "ПРОЙДЕНО"; }
    std::string_view continue_key() const override { return "ПРОДОЛЖИТЬ?"; }
    std::string_view restart_key() const override { return "НАЖМИТЕ, ЧТОБЫ НАЧАТЬ ЗАНОВО"; }
    // With level 7 the finished text reads "УРОВЕНЬ 7 ПРОЙДЕН"; the number does not change the
    // form of the words around it.
    std::string_view level_completed_key() const override { return "УРОВЕНЬ {0} ПРОЙДЕН"; }
    std::string_view claim_key() const override { return "ЗАБРАТЬ"; }
    std::string_view reward_key() const override { return "НАГРАДА"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // The pieces form one string. The space that ends each piece but the last separates words
        // across the joins, as in "Политику " and "конфиденциальности".
        return "Используя {0}, вы принимаете Условия использования и Политику "
               "конфиденциальности. Настоящим вы даёте нам согласие на обработку ваших "
               "персональных данных в соответствии с Политикой конфиденциальности, включая их "
               "передачу нашим партнёрам, таким как IronSource и его партнёры, для показа "
               "рекламы с учётом ваших интересов.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Принимая условия, вы подтверждаете, что вам больше 16 лет. Вы можете отозвать "
               "своё согласие в любое время в Настройках игры.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ПРИНИМАЮ"; }
    std::string_view gdpr_ok_button_key() const override { return "ОК"; }
    std::string_view gdpr_terms_key() const override { return "Условия использования"; }
    // Nominative form for a label; the body has "Политику" because the sentence there needs the
    // accusative, so this label does not occur in it word for word.
    std::string_view gdpr_privacy_key() const override { return "Политика конфиденциальности"; }
    std::string_view rate_title_key() const override { return "Вам нравится игра? Пожалуйста, оцените нас!"; }
    std::string_view rate_button_key() const override { return "ОЦЕНИТЬ"; }
    std::string_view rate_later_key() const override { return "ПОЗЖЕ"; }
    std::string_view shop_common_key() const override { return "ОБЫЧНЫЕ"; }
    std::string_view shop_rare_key() const override { return "РЕДКИЕ"; }
    std::string_view shop_secret_key() const override { return "СЕКРЕТНЫЕ"; }
    std::string_view shop_coming_soon_key() const override { return "СКОРО"; }
};

} // namespace RolvexGame::Localization
