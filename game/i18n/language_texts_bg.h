/*
 * Supplies the Bulgarian texts, one override for each function of LanguageTexts. They are string
 * literals with static lifetime, so a view stays valid even after the object is gone. In UTF-8
 * each Cyrillic letter takes two bytes, so the size of a view is not its number of letters: "НИВО"
 * has four letters and eight bytes.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Bulgarian.
class LanguageTexts_bg final : public LanguageTexts {
public:
    // The line break is part of the text and splits it after the first word.
    std::string_view hold_to_play_key() const override { return "ЗАДРЪЖТЕ,\nЗА ДА ИГРАЕТЕ"; }
    std::string_view level_key() const override { return "НИВО"; }
    std::string_view bonus_level_key() const override { return "БОНУС НИВО"; }
    std::string_view completed_key() const override { return "ЗАВЪРШЕНО"; }
    std::string_view continue_key() const override { return "ПРОДЪЛЖАВАНЕ?"; }
    std::string_view restart_key() const override { return "ДОКОСНЕТЕ, ЗА ДА ЗАПОЧНЕТЕ ОТНОВО"; }
    // For displayed level 12 this becomes "НИВО 12 ЗАВЪРШЕНО". The marker can stand wherever the
    // language's word order wants it.
    std::string_view level_completed_key() const override { return "НИВО {0} ЗАВЪРШЕНО"; }
    std::string_view claim_key() const override { return "ВЗЕМЕТЕ"; }
    std::string_view reward_key() const override { return "НАГРАДА"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // The compiler joins these pieces with nothing between them, so each piece but the last
        // ends in its own space; without it two words would run together.
        return "Използвайки {0}, вие приемате Условията за ползване и Политиката за "
               "поверителност. С настоящото ни давате съгласието си да обработваме личните ви "
               "данни в съответствие с Политиката за поверителност, включително да ги "
               "предоставяме на наши партньори като IronSource и неговите партньори, за да "
               "показваме реклами, съобразени с интересите ви.";
    }
    std::string_view gdpr_footer_key() const override {
        // The wording makes two statements to the player: that accepting confirms an age over 16,
        // and that consent can be withdrawn in the game's settings. Changing it changes what the
        // player agrees to.
        return "С приемането потвърждавате, че сте на възраст над 16 години. Можете да оттеглите "
               "съгласието си по всяко време от Настройките в играта.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ПРИЕМАМ"; }
    std::string_view gdpr_ok_button_key() const override { return "ОК"; }
    std::string_view gdpr_terms_key() const override { return "Условия за ползване"; }
    std::string_view gdpr_privacy_key() const override { return "Политика за поверителност"; }
    std::string_view rate_title_key() const override { return "Харесва ли ви играта? Моля, оценете ни!"; }
    std::string_view rate_button_key() const override { return "ОЦЕНЕТЕ"; }
    std::string_view rate_later_key() const override { return "ПО-КЪСНО"; }
    // This word and the next two are plural forms, so they suit a group of items and not a single
    // one.
    std::string_view shop_common_key() const override { return "ОБИКНОВЕНИ"; }
    std::string_view shop_rare_key() const override { return "РЕДКИ"; }
    std::string_view shop_secret_key() const override { return "ТАЙНИ"; }
    std::string_view shop_coming_soon_key() const override { return "ОЧАКВАЙТЕ СКОРО"; }
};

} // namespace RolvexGame::Localization
