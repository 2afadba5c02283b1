// The rate prompt: five stars, the question, rate now or later.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "game/screens/rate/rate_view_script.h"

namespace content::templates::screens {

using namespace kit;

void buildRateView(engine::SceneObject& root) {
    auto& view = screen<RolvexGame::Screens::RateViewScript>(root);
    shade(root);
    engine::SceneObject& area = safeArea(root);

    engine::Image& card = panel(area, "RateCard", {kCenter, {0, 40}, {640, 620}}, kCard, 52, 0, true);
    engine::SceneObject& c = card.sceneObject();
    for (int i = 0; i < 5; ++i) {
        // The stars stand 100 apart in a shallow arc that dips in the middle: Star1 at (-200,
        // -90), Star2 at (-100, -102), Star3 at (0, -114), then back up to Star5 at (200, -90).
        float x = -200.0f + 100.0f * static_cast<float>(i);
        float y = -90.0f - (i == 2 ? 24.0f : (i == 1 || i == 3) ? 12.0f : 0.0f);
        icon(c, "Star" + std::to_string(i + 1), engine::UiIcon::Star, {kTop, {x, y}, {96, 96}}, kGold);
    }
    // No wording is given here; present writes the title and both button labels.
    view.titleText = &label(c, "Question", {kCenter, {0, 50}, {560, 190}}, 46, kInk);

    ButtonParts rate = button(c, "RateButton", {kBottom, {0, 180}, {560, 120}}, kGreen, engine::UiIcon::Star, 54);
    view.rateButtonText = rate.label;
    // The listener outlives this function, but the captured view refers to the script component
    // itself, not to a local.
    rate.button.onClick.addListener([&view] { view.onRateButtonClick(); });
    // An alpha of 0 leaves the button's background invisible, so it reads as plain text below the
    // green one.
    ButtonParts later = button(c, "LaterButton", {kBottom, {0, 64}, {480, 84}}, {1.0f, 1.0f, 1.0f, 0.0f},
                               engine::UiIcon::None, 40);
    later.label->color = kQuietInk;
    later.label->wrap = true;
    view.laterButtonText = later.label;
    later.button.onClick.addListener([&view] { view.onLaterButtonClick(); });
}

} // namespace content::templates::screens
