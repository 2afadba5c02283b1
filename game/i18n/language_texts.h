/*
 * Defines the interface that each language's text table implements, and a list for walking through
 * its texts by name. The texts are pure virtual functions, so a language that leaves one out
 * cannot be instantiated and the gap shows at build time. LANGUAGE_TEXT_KEYS pairs each name with
 * a pointer to the function, and one list serves all languages because calls through those
 * pointers are virtual. A new text needs a function here, an override in each language and a line
 * in the list.
 */
#pragma once

#include <array>
#include <string_view>

namespace RolvexGame::Localization {

// Every text the screens show in the player's language. "{0}" marks where a screen puts its one
// argument (with fmt::runtime); no text holds any other brace.
class LanguageTexts {
public:
    // Virtual because tables are owned and deleted through std::unique_ptr<LanguageTexts>.
    virtual ~LanguageTexts() = default;

    // A returned view does not own its characters, so an override must return something that
    // outlives the call, such as a string literal, and not a view of a local string.
    virtual std::string_view hold_to_play_key() const = 0;
    virtual std::string_view level_key() const = 0;
    virtual std::string_view bonus_level_key() const = 0;
    virtual std::string_view completed_key() const = 0;
    virtual std::string_view continue_key() const = 0;
    virtual std::string_view restart_key() const = 0;
    virtual std::string_view level_completed_key() const = 0;  // {0}: the displayed level number
    virtual std::string_view claim_key() const = 0;
    virtual std::string_view reward_key() const = 0;
    virtual std::string_view gdpr_title_key() const = 0;  // {0}: the product name
    virtual std::string_view gdpr_body_key() const = 0;   // {0}: the product name
    virtual std::string_view gdpr_footer_key() const = 0;
    virtual std::string_view gdpr_accept_button_key() const = 0;
    virtual std::string_view gdpr_ok_button_key() const = 0;
    virtual std::string_view gdpr_terms_key() const = 0;
    virtual std::string_view gdpr_privacy_key() const = 0;
    virtual std::string_view rate_title_key() const = 0;
    virtual std::string_view rate_button_key() const = 0;
    virtual std::string_view rate_later_key() const = 0;
    virtual std::string_view shop_common_key() const = 0;
    virtual std::string_view shop_rare_key() const = 0;
    virtual std::string_view shop_secret_key() const = 0;
    virtual std::string_view shop_coming_soon_key() const = 0;
};

// The texts by name, in the order above, for going through a whole table.
struct LanguageTextKey {
    std::string_view name;
    // Called as (texts.*key.text)(), which runs the override of the actual object: for the
    // Bulgarian table the "level_key" entry gives "НИВО".
    std::string_view (LanguageTexts::*text)() const;
};

// The size must change with the list: an extra entry fails to compile, while a missing one would
// leave a last entry with an empty name and a null pointer.
inline constexpr std::array<LanguageTextKey, 23> LANGUAGE_TEXT_KEYS{{
    {"hold_to_play_key", &LanguageTexts::hold_to_play_key},
    {"level_key", &LanguageTexts::level_key},
    {"bonus_level_key", &LanguageTexts::bonus_level_key},
    {"completed_key", &LanguageTexts::completed_key},
    {"continue_key", &LanguageTexts::continue_key},
    {"restart_key", &LanguageTexts::restart_key},
    {"level_completed_key", &LanguageTexts::level_completed_key},
    {"claim_key", &LanguageTexts::claim_key},
    {"reward_key", &LanguageTexts::reward_key},
    {"gdpr_title_key", &LanguageTexts::gdpr_title_key},
    {"gdpr_body_key", &LanguageTexts::gdpr_body_key},
    {"gdpr_footer_key", &LanguageTexts::gdpr_footer_key},
    {"gdpr_accept_button_key", &LanguageTexts::gdpr_accept_button_key},
    {"gdpr_ok_button_key", &LanguageTexts::gdpr_ok_button_key},
    {"gdpr_terms_key", &LanguageTexts::gdpr_terms_key},
    {"gdpr_privacy_key", &LanguageTexts::gdpr_privacy_key},
    {"rate_title_key", &LanguageTexts::rate_title_key},
    {"rate_button_key", &LanguageTexts::rate_button_key},
    {"rate_later_key", &LanguageTexts::rate_later_key},
    {"shop_common_key", &LanguageTexts::shop_common_key},
    {"shop_rare_key", &LanguageTexts::shop_rare_key},
    {"shop_secret_key", &LanguageTexts::shop_secret_key},
    {"shop_coming_soon_key", &LanguageTexts::shop_coming_soon_key},
}};

} // namespace RolvexGame::Localization
