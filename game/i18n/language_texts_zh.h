/*
 * Holds the simplified Chinese texts as overrides of LanguageTexts that return views of constant
 * literals. The class is not final because LanguageTexts_tw derives from it and adds nothing, so
 * an edit to a text here also changes what the traditional-script class shows. Nothing is stored
 * or computed, and the views last for the whole run.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Chinese in the simplified script.
class LanguageTexts_zh : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "按住\n开始游戏"; }
    std::string_view level_key() const override { return "关卡"; }
    std::string_view bonus_level_key() const override { return "奖励关卡"; }
    std::string_view completed_key() const override { return "已完成"; }
    std::string_view continue_key() const override { return "继续？"; }
    std::string_view restart_key() const override { return "点击重新开始"; }
    // The number stands directly between the characters, without spaces: level 7 gives "第7关已完成".
    std::string_view level_completed_key() const override { return "第{0}关已完成"; }
    std::string_view claim_key() const override { return "领取"; }
    std::string_view reward_key() const override { return "奖励"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    std::string_view gdpr_body_key() const override {
        // The spaces surround only the Latin name and the marker, as Chinese itself needs none.
        // The one before the closing quote keeps the partner's name apart from the text joined
        // after it.
        return "使用 {0} 即表示您同意《使用条款》和《隐私政策》。您特此同意我们依据《隐私政策》处理您的个人数据，包括将其提供给我们的合作伙伴（例如 IronSource "
               "及其合作伙伴），以展示基于兴趣的广告。";
    }
    // The quotation marks around the settings name are the typographic pair, so they need no
    // escaping inside the literal.
    std::string_view gdpr_footer_key() const override { return "接受即表示您确认已年满 16 周岁。您可以随时在游戏内的“设置”中撤回同意。"; }
    std::string_view gdpr_accept_button_key() const override { return "我接受"; }
    std::string_view gdpr_ok_button_key() const override { return "确定"; }
    std::string_view gdpr_terms_key() const override { return "使用条款"; }
    std::string_view gdpr_privacy_key() const override { return "隐私政策"; }
    std::string_view rate_title_key() const override { return "喜欢这款游戏吗？请给我们评分吧！"; }
    std::string_view rate_button_key() const override { return "评分"; }
    std::string_view rate_later_key() const override { return "以后再说"; }
    std::string_view shop_common_key() const override { return "普通"; }
    std::string_view shop_rare_key() const override { return "稀有"; }
    std::string_view shop_secret_key() const override { return "神秘"; }
    std::string_view shop_coming_soon_key() const override { return "敬请期待"; }
};

} // namespace RolvexGame::Localization
