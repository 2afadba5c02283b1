/*
 * Answers the LanguageTexts accessors with Danish strings, from the hold prompt through consent
 * and rating to the shop labels. The class adds no fields and its methods are const, so calls
 * don't affect one another and need no order. What comes back is a view of a literal that lives as
 * long as the program, which the receiver must not free. Three of the texts contain {0}, which is
 * passed on as written.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Danish.
class LanguageTexts_da final : public LanguageTexts {
public:
    // The line break is part of the text, so the label that shows it needs room for two lines.
    std::string_view hold_to_play_key() const override { return "HOLD NEDE\nFOR AT SPILLE"; }
    std::string_view level_key() const override { return "BANE"; }
    std::string_view bonus_level_key() const override { return "BONUSBANE"; }
    std::string_view completed_key() const override { return "GENNEMFØRT"; }
    std::string_view continue_key() const override { return "FORTSÆT?"; }
    std::string_view restart_key() const override { return "TRYK FOR AT STARTE FORFRA"; }
    // {0} is the level number: 12 gives "BANE 12 GENNEMFØRT". Keep the token when rewording, or
    // the number has nowhere to go.
    std::string_view level_completed_key() const override { return "BANE {0} GENNEMFØRT"; }
    std::string_view claim_key() const override { return "HENT"; }
    // Nine letters, but ten bytes in UTF-8 because of the Ø. Cutting the view by byte count could
    // split that letter.
    std::string_view reward_key() const override { return "BELØNNING"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // The compiler joins the adjacent literals into one string without adding anything, so the
    // space that ends each piece but the last is what keeps words such as "Du" and "giver" apart.
    std::string_view gdpr_body_key() const override {
        return "Ved at bruge {0} accepterer du Brugsbetingelserne og Privatlivspolitikken. Du "
               "giver os hermed samtykke til at behandle dine personoplysninger i "
               "overensstemmelse med Privatlivspolitikken, herunder at videregive dem til vores "
               "partnere såsom IronSource og dets partnere for at vise interessebaserede "
               "annoncer.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Ved at acceptere bekræfter du, at du er over 16 år. Du kan til enhver tid trække "
               "dit samtykke tilbage under Indstillinger i spillet.";
    }
    std::string_view gdpr_accept_button_key() const override { return "JEG ACCEPTERER"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // The body uses the definite form "Brugsbetingelserne", of which this label is the beginning.
    std::string_view gdpr_terms_key() const override { return "Brugsbetingelser"; }
    std::string_view gdpr_privacy_key() const override { return "Privatlivspolitik"; }
    std::string_view rate_title_key() const override { return "Kan du lide spillet? Giv os en bedømmelse!"; }
    std::string_view rate_button_key() const override { return "BEDØM"; }
    std::string_view rate_later_key() const override { return "SENERE"; }
    std::string_view shop_common_key() const override { return "ALMINDELIG"; }
    std::string_view shop_rare_key() const override { return "SJÆLDEN"; }
    std::string_view shop_secret_key() const override { return "HEMMELIG"; }
    std::string_view shop_coming_soon_key() const override { return "KOMMER SNART"; }
};

} // namespace RolvexGame::Localization
