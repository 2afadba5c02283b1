/*
 * Makes the Polish wording available through LanguageTexts, with a separate override for each
 * gameplay, consent, rating and shop text. Whole sentences are stored because Polish endings
 * change with context, so texts shouldn't be assembled from smaller ones. The methods return views
 * of literals, keep no state and don't call each other. {0} is left in place for the caller to
 * substitute.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Polish.
class LanguageTexts_pl final : public LanguageTexts {
public:
    // The comma belongs to the first line, since Polish sets one before "aby". It has to stay if
    // the newline is replaced by a space.
    std::string_view hold_to_play_key() const override { return "PRZYTRZYMAJ,\nABY GRAĆ"; }
    std::string_view level_key() const override { return "POZIOM"; }
    std::string_view bonus_level_key() const override { return "POZIOM BONUSOWY"; }
    std::string_view completed_key() const override { return "UKOŃCZONO"; }
    std::string_view continue_key() const override { return "KONTYNUOWAĆ?"; }
    std::string_view restart_key() const override { return "DOTKNIJ, ABY ZACZĄĆ OD NOWA"; }
    // UKOŃCZONY agrees with the masculine POZIOM, while completed_key() uses the impersonal
    // UKOŃCZONO. For 8 the result is "POZIOM 8 UKOŃCZONY".
    std::string_view level_completed_key() const override { return "POZIOM {0} UKOŃCZONY"; }
    std::string_view claim_key() const override { return "ODBIERZ"; }
    std::string_view reward_key() const override { return "NAGRODA"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // The noun "gry" in front of {0} is already in the needed case, so the name after it can stay
    // in its basic form.
    std::string_view gdpr_body_key() const override {
        return "Korzystając z gry {0}, akceptujesz Warunki korzystania i Politykę prywatności. "
               "Niniejszym wyrażasz zgodę na przetwarzanie Twoich danych osobowych zgodnie z "
               "Polityką prywatności, w tym na przekazywanie ich naszym partnerom, takim jak "
               "IronSource i jego partnerzy, w celu wyświetlania reklam dopasowanych do "
               "zainteresowań.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Akceptując, potwierdzasz, że masz ponad 16 lat. Zgodę możesz wycofać w dowolnym "
               "momencie w Ustawieniach gry.";
    }
    std::string_view gdpr_accept_button_key() const override { return "AKCEPTUJĘ"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Warunki korzystania"; }
    // The body has this name as "Politykę" and "Polityką prywatności", so this nominative label
    // doesn't occur in it literally.
    std::string_view gdpr_privacy_key() const override { return "Polityka prywatności"; }
    std::string_view rate_title_key() const override { return "Podoba ci się gra? Oceń nas!"; }
    std::string_view rate_button_key() const override { return "OCEŃ"; }
    // Seven letters, nine bytes in UTF-8, because Ó and Ź take two each.
    std::string_view rate_later_key() const override { return "PÓŹNIEJ"; }
    std::string_view shop_common_key() const override { return "ZWYKŁE"; }
    std::string_view shop_rare_key() const override { return "RZADKIE"; }
    std::string_view shop_secret_key() const override { return "SEKRETNE"; }
    std::string_view shop_coming_soon_key() const override { return "WKRÓTCE"; }
};

} // namespace RolvexGame::Localization
