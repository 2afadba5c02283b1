/*
 * Serves the Indonesian wording for each text requested through LanguageTexts, including the level
 * messages, consent dialog, rating request and shop labels. Every accessor is a const method
 * returning a view of a fixed literal, so one table object can answer repeated calls without
 * changing. Because each method is marked override, renaming an accessor in the base without
 * renaming it here stops the build instead of silently dropping the translation.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Indonesian.
class LanguageTexts_id final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "TAHAN\nUNTUK BERMAIN"; }
    std::string_view level_key() const override { return "LEVEL"; }
    // The qualifier follows the noun, so this can't be produced by putting a bonus word in front
    // of level_key().
    std::string_view bonus_level_key() const override { return "LEVEL BONUS"; }
    std::string_view completed_key() const override { return "SELESAI"; }
    std::string_view continue_key() const override { return "LANJUTKAN?"; }
    std::string_view restart_key() const override { return "KETUK UNTUK MENGULANG"; }
    // Filling {0} with 3 gives "LEVEL 3 SELESAI". The last word is the same as completed_key(),
    // but the full sentence is kept as a separate text.
    std::string_view level_completed_key() const override { return "LEVEL {0} SELESAI"; }
    std::string_view claim_key() const override { return "KLAIM"; }
    std::string_view reward_key() const override { return "HADIAH"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // "Kebijakan Privasi" is split across two literals at its first mention. Searching the source
    // for the whole phrase misses that place, although the joined string contains it.
    std::string_view gdpr_body_key() const override {
        return "Dengan menggunakan {0}, Anda menyetujui Ketentuan Penggunaan dan Kebijakan "
               "Privasi. Dengan ini Anda memberikan persetujuan kepada kami untuk memproses data "
               "pribadi Anda sesuai dengan Kebijakan Privasi, termasuk memberikannya kepada "
               "mitra kami seperti IronSource dan mitranya untuk menampilkan iklan berbasis "
               "minat.";
    }
    // The polite "Anda" is used here as in the body, so the dialog speaks to the player in one
    // tone.
    std::string_view gdpr_footer_key() const override {
        return "Dengan menerima, Anda mengonfirmasi bahwa usia Anda di atas 16 tahun. Anda dapat "
               "menarik persetujuan Anda kapan saja melalui Pengaturan di dalam game.";
    }
    std::string_view gdpr_accept_button_key() const override { return "SAYA SETUJU"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Ketentuan Penggunaan"; }
    std::string_view gdpr_privacy_key() const override { return "Kebijakan Privasi"; }
    std::string_view rate_title_key() const override {
        return "Suka dengan game ini? Silakan beri kami nilai!";
    }
    // Repeats the verb phrase of rate_title_key(), "beri ... nilai", so the button visibly answers
    // the request.
    std::string_view rate_button_key() const override { return "BERI NILAI"; }
    std::string_view rate_later_key() const override { return "NANTI"; }
    std::string_view shop_common_key() const override { return "BIASA"; }
    std::string_view shop_rare_key() const override { return "LANGKA"; }
    std::string_view shop_secret_key() const override { return "RAHASIA"; }
    std::string_view shop_coming_soon_key() const override { return "SEGERA HADIR"; }
};

} // namespace RolvexGame::Localization
