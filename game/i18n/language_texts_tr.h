/*
 * Delivers the Turkish texts to code that works with LanguageTexts, by overriding its virtual
 * getters with constant literals. No getter depends on another or on stored data, so they may be
 * called in any order. The views stay valid for the whole run, since they refer to literals rather
 * than to the object. Markers such as {0} are left in the text for the caller's side to fill.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Turkish.
class LanguageTexts_tr final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "OYNAMAK İÇİN\nBASILI TUT"; }
    std::string_view level_key() const override { return "BÖLÜM"; }
    std::string_view bonus_level_key() const override { return "BONUS BÖLÜM"; }
    std::string_view completed_key() const override { return "TAMAMLANDI"; }
    std::string_view continue_key() const override { return "DEVAM EDİLSİN Mİ?"; }
    std::string_view restart_key() const override { return "YENİDEN BAŞLAMAK İÇİN DOKUN"; }
    // For level 7 the filled text is "BÖLÜM 7 TAMAMLANDI".
    std::string_view level_completed_key() const override { return "BÖLÜM {0} TAMAMLANDI"; }
    std::string_view claim_key() const override { return "TOPLA"; }
    std::string_view reward_key() const override { return "ÖDÜL"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // The case ending sits on "oyununu", not on the marker, so an inserted name needs no
        // Turkish suffix matched to its last vowel. Moving the marker elsewhere in the sentence
        // could lose that.
        return "{0} oyununu kullanarak Kullanım Koşulları’nı ve Gizlilik Politikası’nı kabul "
               "etmiş olursun. Ayrıca kişisel verilerinin Gizlilik Politikası’na uygun olarak "
               "işlenmesine ve ilgi alanlarına dayalı reklamlar gösterilmesi için IronSource ve "
               "onun iş ortakları gibi iş ortaklarımıza aktarılmasına işbu metinle onay vermiş "
               "olursun.";
    }
    std::string_view gdpr_footer_key() const override {
        // The space after "istediğin" is needed, because the next literal continues the same
        // sentence with "zaman".
        return "Kabul ederek 16 yaşından büyük olduğunu onaylamış olursun. Onayını istediğin "
               "zaman oyun içindeki Ayarlar bölümünden geri çekebilirsin.";
    }
    std::string_view gdpr_accept_button_key() const override { return "KABUL EDİYORUM"; }
    std::string_view gdpr_ok_button_key() const override { return "TAMAM"; }
    std::string_view gdpr_terms_key() const override { return "Kullanım Koşulları"; }
    std::string_view gdpr_privacy_key() const override { return "Gizlilik Politikası"; }
    std::string_view rate_title_key() const override { return "Oyunu beğendin mi? Lütfen bizi değerlendir!"; }
    std::string_view rate_button_key() const override { return "DEĞERLENDİR"; }
    std::string_view rate_later_key() const override { return "DAHA SONRA"; }
    std::string_view shop_common_key() const override { return "SIRADAN"; }
    // Capitals are written into the literal because Turkish pairs "i" with a dotted "İ".
    // Upper-casing "nadir" by ordinary ASCII rules would give "NADIR", with the wrong letter.
    std::string_view shop_rare_key() const override { return "NADİR"; }
    std::string_view shop_secret_key() const override { return "GİZLİ"; }
    std::string_view shop_coming_soon_key() const override { return "ÇOK YAKINDA"; }
};

} // namespace RolvexGame::Localization
