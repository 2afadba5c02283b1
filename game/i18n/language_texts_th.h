/*
 * Provides the Thai texts behind the LanguageTexts interface, each override returning a constant
 * literal without reading or changing any state. Because the literals exist for the whole run, the
 * returned views never outlive their characters. Thai is written without spaces between words, so
 * the spaces inside the longer texts mark phrases, names and numbers, and are part of the wording.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Thai.
class LanguageTexts_th final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "กดค้างไว้\nเพื่อเล่น"; }
    // A view's size() counts bytes, not visible letters: in UTF-8 this word is four code points of
    // three bytes each, 12 in all, and its tone mark is drawn above a consonant. Cutting it at an
    // arbitrary byte would break a character.
    std::string_view level_key() const override { return "ด่าน"; }
    std::string_view bonus_level_key() const override { return "ด่านโบนัส"; }
    std::string_view completed_key() const override { return "เสร็จสิ้น"; }
    std::string_view continue_key() const override { return "เล่นต่อไหม?"; }
    std::string_view restart_key() const override { return "แตะเพื่อเริ่มใหม่"; }
    // The marker has a space on both sides, so level 7 gives "ผ่านด่าน 7 สำเร็จ".
    std::string_view level_completed_key() const override { return "ผ่านด่าน {0} สำเร็จ"; }
    std::string_view claim_key() const override { return "รับ"; }
    std::string_view reward_key() const override { return "รางวัล"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // The literals are glued together as written. The space after the partner's name sets the
        // Latin text apart from the Thai that follows.
        return "เมื่อใช้ {0} ถือว่าคุณยอมรับข้อกำหนดการใช้งานและนโยบายความเป็นส่วนตัว "
               "และคุณให้ความยินยอมแก่เราในการประมวลผลข้อมูลส่วนบุคคลของคุณตามนโยบายความเป็นส่วนตัว "
               "รวมถึงการให้ข้อมูลดังกล่าวแก่พันธมิตรของเรา เช่น IronSource "
               "และพันธมิตรของบริษัทนั้น เพื่อแสดงโฆษณาที่ตรงกับความสนใจของคุณ";
    }
    std::string_view gdpr_footer_key() const override {
        // The space closing the first literal separates two sentences; Thai puts no full stop
        // there, so without it they would run together.
        return "การยอมรับนี้เป็นการยืนยันว่าคุณมีอายุมากกว่า 16 ปี "
               "คุณสามารถถอนความยินยอมได้ทุกเมื่อจากการตั้งค่าภายในเกม";
    }
    std::string_view gdpr_accept_button_key() const override { return "ฉันยอมรับ"; }
    std::string_view gdpr_ok_button_key() const override { return "ตกลง"; }
    std::string_view gdpr_terms_key() const override { return "ข้อกำหนดการใช้งาน"; }
    std::string_view gdpr_privacy_key() const override { return "นโยบายความเป็นส่วนตัว"; }
    std::string_view rate_title_key() const override { return "ชอบเกมนี้ไหม? ให้คะแนนเราหน่อยนะ!"; }
    std::string_view rate_button_key() const override { return "ให้คะแนน"; }
    std::string_view rate_later_key() const override { return "ไว้ทีหลัง"; }
    std::string_view shop_common_key() const override { return "ทั่วไป"; }
    std::string_view shop_rare_key() const override { return "หายาก"; }
    std::string_view shop_secret_key() const override { return "ลับ"; }
    std::string_view shop_coming_soon_key() const override { return "เร็วๆ นี้"; }
};

} // namespace RolvexGame::Localization
