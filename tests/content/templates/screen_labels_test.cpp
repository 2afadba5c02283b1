// Every label a player reads on a button or a title, in every language table, drawn with the
// real fonts under Xvfb: it fits on its button, whole, at a size that is still easy to read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/templates/screen_kit.h"
#include "content/templates/template_names.h"
#include "content/templates/templates.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/i18n/language_tables.h"
#include "support/screenshot.h"

namespace ct = content::templates;
namespace kit = content::templates::kit;
using RolvexGame::Localization::LanguageTexts;

namespace {

// Smaller than this share of its designed size, a label looks lost on its button.
constexpr float kLegible = 0.8f;

struct ButtonLabel {
    std::string_view screen;  // the template
    std::string_view object;  // the object under which the label is the first text
    std::string_view (LanguageTexts::*text)() const;
    std::string_view suffix = {};  // what the screen adds to the table's text
};

const ButtonLabel kLabels[] = {
    {ct::kGdprView, "OkButton", &LanguageTexts::gdpr_ok_button_key},
    {ct::kGdprView, "AcceptButton", &LanguageTexts::gdpr_accept_button_key},
    {ct::kGdprView, "TermsButton", &LanguageTexts::gdpr_terms_key},
    {ct::kGdprView, "PrivacyButton", &LanguageTexts::gdpr_privacy_key},
    {ct::kHomeView, "HoldToPlay", &LanguageTexts::hold_to_play_key},
    {ct::kHomeView, "LevelTitle", &LanguageTexts::level_key, " 130"},
    {ct::kHomeView, "BonusLevelTitle", &LanguageTexts::bonus_level_key},
    {ct::kLevelCompletedView, "Headline", &LanguageTexts::level_completed_key},
    {ct::kLevelCompletedView, "ClaimButton", &LanguageTexts::claim_key},
    {ct::kLevelFailedView, "ContinueButton", &LanguageTexts::continue_key},
    {ct::kLevelFailedView, "RestartButton", &LanguageTexts::restart_key},
    {ct::kRateView, "RateButton", &LanguageTexts::rate_button_key},
    {ct::kRateView, "LaterButton", &LanguageTexts::rate_later_key},
    {ct::kShopView, "ShopTabCommon", &LanguageTexts::shop_common_key},
    {ct::kShopView, "ShopTabRare", &LanguageTexts::shop_rare_key},
    {ct::kShopView, "ShopTabSecret", &LanguageTexts::shop_secret_key},
};

engine::SceneObject* find(engine::SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (auto& child : root.children())
        if (engine::SceneObject* found = find(*child, name)) return found;
    return nullptr;
}

engine::Text* firstText(engine::SceneObject& o) {
    if (auto* t = o.getComponent<engine::Text>()) return t;
    for (auto& child : o.children())
        if (engine::Text* t = firstText(*child)) return t;
    return nullptr;
}

// Each language in turn for `kSlot` seconds: long enough for every label to settle its size.
constexpr double kSlot = 0.4;

class Languages : public engine::Component {
public:
    std::function<void(int language)> show, measure;
    int current = -1;
    void update() override {
        int slot = static_cast<int>(engine().time().time() / kSlot);
        if (slot == current) return;
        if (current >= 0) measure(current);
        current = slot;
        if (current < static_cast<int>(RolvexGame::Localization::languageTables().size())) show(current);
    }
};

class ScreenLabels : public testsupport::ScreenshotTest {
protected:
    ScreenLabels() : ScreenshotTest("labels") {}
};

} // namespace

TEST_F(ScreenLabels, EveryButtonLabelFitsWholeAndLegibleInEveryLanguage) {
    const auto& tables = RolvexGame::Localization::languageTables();
    engine::TemplateRegistry registry;
    ct::registerTemplates(registry);
    engine::Engine engine;
    struct Seen {
        const ButtonLabel* label = nullptr;
        engine::Text* text = nullptr;
        kit::FitText* fit = nullptr;
    };
    std::vector<Seen> seen;
    std::vector<std::string> problems;
    std::vector<std::unique_ptr<LanguageTexts>> texts;
    for (const auto& t : tables) texts.push_back(t.create());

    // Made here, not in the scene builder, so that they refer to this test's own objects.
    auto show = [&](int i) {
        engine.system<engine::UiSystem>().textScript = tables[i].script;
        for (Seen& s : seen) {
            std::string text = std::string(((*texts[i]).*(s.label->text))()) + std::string(s.label->suffix);
            // A level far into the game: three digits where the text takes the number.
            if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, "130");
            s.text->text = text;
        }
    };
    auto measure = [&](int i) {
        for (const Seen& s : seen) {
            auto* rect = s.text->getComponent<engine::RectTransform>();
            const float scale = rect->canvas()->scaleFactor(engine.input().screenSize());
            const auto& bitmap = s.text->bitmap();
            const std::string where = std::string(tables[i].code) + " " + std::string(s.label->object) + " '" +
                                      s.text->text + "'";
            if (!bitmap) {
                problems.push_back(where + ": not drawn");
                continue;
            }
            const bool fits = s.text->wrap ? bitmap->height <= rect->rect().height * scale + 1.0f
                                           : bitmap->width <= rect->rect().width * scale + 1.0f;
            if (!fits) problems.push_back(where + ": runs off its button");
            if (s.text->fontSize < s.fit->designSize * kLegible)
                problems.push_back(where + ": shrunk to " + std::to_string(s.text->fontSize / s.fit->designSize));
        }
    };

    loadScene(engine, [&](engine::World& w) {
        std::vector<std::pair<std::string_view, engine::SceneObject*>> screens;
        for (const ButtonLabel& l : kLabels) {
            engine::SceneObject* screen = nullptr;
            for (auto& [name, made] : screens)
                if (name == l.screen) screen = made;
            if (!screen) {
                screens.emplace_back(l.screen, screen = &w.instantiate(registry.get(l.screen)));
                screen->setActive(true);  // as the view manager opens it
            }
            engine::SceneObject* object = find(*screen, l.object);
            ASSERT_NE(object, nullptr) << l.object;
            engine::Text* text = firstText(*object);
            ASSERT_NE(text, nullptr) << l.object;
            seen.push_back({&l, text, text->getComponent<kit::FitText>()});
            ASSERT_NE(seen.back().fit, nullptr) << l.object << " does not fit its text";
        }
        auto& languages = w.createObject("Languages").addComponent<Languages>();
        languages.show = show;
        languages.measure = measure;
    });
    runAndShoot(engine, kSlot * static_cast<double>(tables.size()) + 0.1, 720, 1280);
    for (const std::string& p : problems) ADD_FAILURE() << p;
}
