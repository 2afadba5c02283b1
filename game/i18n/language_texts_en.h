/*
 * Returns the English texts of the game, each from its own override of a LanguageTexts accessor.
 * The views refer to literals with static storage, so they can be kept without keeping the table.
 * No accessor depends on another or on stored data, and repeated calls give the same text. The {0}
 * in the level message and in the consent title and body is left for the caller to replace.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// English, and every language without a table of its own.
class LanguageTexts_en final : public LanguageTexts {
public:
    // Every string in this class is plain ASCII, so bytes and characters match here: this one has
    // 12, counting the newline. Layout code tested with English alone won't show errors in
    // handling multi-byte letters.
    std::string_view hold_to_play_key() const override { return "HOLD\nTO PLAY"; }
    std::string_view level_key() const override { return "LEVEL"; }
    std::string_view bonus_level_key() const override { return "BONUS LEVEL"; }
    std::string_view completed_key() const override { return "COMPLETED"; }
    std::string_view continue_key() const override { return "CONTINUE?"; }
    std::string_view restart_key() const override { return "TAP TO RESTART"; }
    // Replacing {0} with 7 gives "LEVEL 7 COMPLETED". The number sits inside the sentence, so a
    // translation can place it where its grammar needs it.
    std::string_view level_completed_key() const override { return "LEVEL {0} COMPLETED"; }
    std::string_view claim_key() const override { return "CLAIM"; }
    std::string_view reward_key() const override { return "REWARD"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        return "By using {0} you agree to the Terms of Use and Privacy Policy. You give us "
               "hereby consent to process your personal data in accordance with the Privacy "
               "Policy including providing them to our partners such as IronSource and its "
               "partners to show interest-based ads.";
    }
    // The text promises that consent can be withdrawn within Settings, so it has to change if that
    // option is moved or renamed.
    std::string_view gdpr_footer_key() const override {
        return "By accepting you are confirming that you are over the age of 16. You can "
               "withdraw your consent at any time from within Settings in the game.";
    }
    std::string_view gdpr_accept_button_key() const override { return "I ACCEPT"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // The body names this document in the same words, and the two should stay equal.
    std::string_view gdpr_terms_key() const override { return "Terms of Use"; }
    std::string_view gdpr_privacy_key() const override { return "Privacy Policy"; }
    std::string_view rate_title_key() const override { return "Do you like the game? Please rate us!"; }
    std::string_view rate_button_key() const override { return "RATE"; }
    std::string_view rate_later_key() const override { return "LATER"; }
    std::string_view shop_common_key() const override { return "COMMON"; }
    std::string_view shop_rare_key() const override { return "RARE"; }
    std::string_view shop_secret_key() const override { return "SECRET"; }
    std::string_view shop_coming_soon_key() const override { return "COMING SOON"; }
};

} // namespace RolvexGame::Localization
