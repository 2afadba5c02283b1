/*
 * Implements the LanguageTexts getters for Vietnamese as constant literals, chosen at run time by
 * the type of the object a caller holds. The object carries no data of its own, and a returned
 * view remains usable after the object is destroyed. Line breaks and {0} markers are part of the
 * returned text, so an edit has to keep them for the layout and the inserted values to work.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Vietnamese.
class LanguageTexts_vi final : public LanguageTexts {
public:
    // The action comes first and its purpose second, with the line break between them; no space is
    // needed beside the \n.
    std::string_view hold_to_play_key() const override { return "NHẤN GIỮ\nĐỂ CHƠI"; }
    std::string_view level_key() const override { return "MÀN"; }
    std::string_view bonus_level_key() const override { return "MÀN THƯỞNG"; }
    std::string_view completed_key() const override { return "HOÀN THÀNH"; }
    std::string_view continue_key() const override { return "TIẾP TỤC?"; }
    std::string_view restart_key() const override { return "CHẠM ĐỂ CHƠI LẠI"; }
    // Vietnamese word order puts the number last, so the marker ends the text: level 7 gives "HOÀN
    // THÀNH MÀN 7".
    std::string_view level_completed_key() const override { return "HOÀN THÀNH MÀN {0}"; }
    std::string_view claim_key() const override { return "NHẬN"; }
    std::string_view reward_key() const override { return "PHẦN THƯỞNG"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // One sentence pair spread over four literals. Each of the first three ends in a space,
        // since joining adds none: "Chính sách " and "quyền riêng tư" would otherwise merge.
        return "Khi sử dụng {0}, bạn đồng ý với Điều khoản sử dụng và Chính sách quyền riêng tư. "
               "Qua đây, bạn đồng ý cho chúng tôi xử lý dữ liệu cá nhân của bạn theo Chính sách "
               "quyền riêng tư, bao gồm việc cung cấp dữ liệu đó cho các đối tác của chúng tôi "
               "như IronSource và các đối tác của họ để hiển thị quảng cáo dựa trên sở thích.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Khi chấp nhận, bạn xác nhận rằng bạn trên 16 tuổi. Bạn có thể rút lại sự đồng ý "
               "của mình bất cứ lúc nào trong phần Cài đặt của trò chơi.";
    }
    std::string_view gdpr_accept_button_key() const override { return "TÔI ĐỒNG Ý"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    std::string_view gdpr_terms_key() const override { return "Điều khoản sử dụng"; }
    std::string_view gdpr_privacy_key() const override { return "Chính sách quyền riêng tư"; }
    std::string_view rate_title_key() const override {
        return "Bạn có thích trò chơi không? Hãy đánh giá chúng tôi nhé!";
    }
    std::string_view rate_button_key() const override { return "ĐÁNH GIÁ"; }
    std::string_view rate_later_key() const override { return "ĐỂ SAU"; }
    std::string_view shop_common_key() const override { return "THƯỜNG"; }
    // Accented letters take several bytes in UTF-8. With a precomposed "Ế" of three bytes, this
    // four-letter word has a size() of 6, so size() is no measure of its width.
    std::string_view shop_rare_key() const override { return "HIẾM"; }
    std::string_view shop_secret_key() const override { return "BÍ MẬT"; }
    std::string_view shop_coming_soon_key() const override { return "SẮP RA MẮT"; }
};

} // namespace RolvexGame::Localization
