/*
 * Supplies the Czech wording for the play prompts, the consent dialog, the rating request and the
 * shop by overriding the accessors of LanguageTexts. Code that holds a LanguageTexts reference
 * gets Czech from whichever accessor it calls, in whatever order. Each view points at a string
 * literal, so nothing is allocated and a view stays valid after the table object is gone. Strings
 * with {0} come back unfilled, and the number or name has to be put in by the code that displays
 * them.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Czech.
class LanguageTexts_cs final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "PODRŽ\nPRO HRANÍ"; }
    // In UTF-8 these six letters take eight bytes, since Ú and Ň need two each, so size() on the
    // view is not a letter count.
    std::string_view level_key() const override { return "ÚROVEŇ"; }
    std::string_view bonus_level_key() const override { return "BONUSOVÁ ÚROVEŇ"; }
    std::string_view completed_key() const override { return "DOKONČENO"; }
    std::string_view continue_key() const override { return "POKRAČOVAT?"; }
    std::string_view restart_key() const override { return "KLEPNI PRO RESTART"; }
    // The ending agrees with the feminine ÚROVEŇ, while completed_key() stands alone as DOKONČENO,
    // so neither can be built from the other. With 5 for {0} it reads "ÚROVEŇ 5 DOKONČENA".
    std::string_view level_completed_key() const override { return "ÚROVEŇ {0} DOKONČENA"; }
    std::string_view claim_key() const override { return "VYZVEDNOUT"; }
    std::string_view reward_key() const override { return "ODMĚNA"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // The word "hry" before {0} carries the case ending, so a name can go in uninflected.
    std::string_view gdpr_body_key() const override {
        return "Používáním hry {0} souhlasíš s Podmínkami použití a Zásadami ochrany osobních "
               "údajů. Tímto nám dáváš souhlas se zpracováním svých osobních údajů v souladu se "
               "Zásadami ochrany osobních údajů, včetně jejich poskytnutí našim partnerům, jako "
               "je IronSource a jeho partneři, za účelem zobrazování reklam na základě zájmů.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Přijetím potvrzuješ, že je ti více než 16 let. Souhlas můžeš kdykoli odvolat v "
               "Nastavení ve hře.";
    }
    std::string_view gdpr_accept_button_key() const override { return "PŘIJÍMÁM"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // This is the nominative form for a label. The body has "Podmínkami použití", so searching it
    // for this text finds nothing.
    std::string_view gdpr_terms_key() const override { return "Podmínky použití"; }
    std::string_view gdpr_privacy_key() const override { return "Zásady ochrany osobních údajů"; }
    std::string_view rate_title_key() const override { return "Líbí se ti hra? Ohodnoť nás!"; }
    std::string_view rate_button_key() const override { return "OHODNOTIT"; }
    std::string_view rate_later_key() const override { return "POZDĚJI"; }
    std::string_view shop_common_key() const override { return "BĚŽNÉ"; }
    std::string_view shop_rare_key() const override { return "VZÁCNÉ"; }
    std::string_view shop_secret_key() const override { return "TAJNÉ"; }
    std::string_view shop_coming_soon_key() const override { return "JIŽ BRZY"; }
};

} // namespace RolvexGame::Localization
