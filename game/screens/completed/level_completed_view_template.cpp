// The level completed screen: a ribbon with the level, a card with the reward, the five-fold
// claim through a video as the big button and the plain claim below it.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "game/screens/completed/level_completed_view_script.h"
#include "game/screens/save_warning.h"

namespace content::templates::screens {

using namespace kit;

void buildLevelCompletedView(engine::SceneObject& root) {
    auto& view = screen<RolvexGame::Screens::LevelCompletedViewScript>(root);
    shade(root);
    engine::SceneObject& area = safeArea(root);

    engine::Image& ribbon = panel(area, "Ribbon", {kTop, {0, -320}, {660, 150}}, kOrange, 40, 8);
    ribbon.outlineColor = kWhite;
    // A long translation takes two lines rather than a small one.
    view.completedText = &label(ribbon.sceneObject(), "Headline", {kCenter, {0, 0}, {620, 140}}, 52);
    for (float x : {-250.0f, 250.0f})
        icon(ribbon.sceneObject(), x < 0 ? "StarLeft" : "StarRight", engine::UiIcon::Star, {kCenter, {x, 96}, {90, 90}}, kGold);
    icon(ribbon.sceneObject(), "StarTop", engine::UiIcon::Star, {kCenter, {0, 118}, {120, 120}}, kGold);

    engine::Image& card = panel(area, "RewardCard", {kCenter, {0, 90}, {540, 330}}, kCard, 48, 0, true);
    view.rewardText = &line(card.sceneObject(), "RewardLabel", {kTop, {0, -60}, {500, 70}}, 44, kQuietInk);
    icon(card.sceneObject(), "Coin", engine::UiIcon::Coin, {kCenter, {-140, -30}, {130, 130}}, kGold);
    view.rewardCoinsText = &line(card.sceneObject(), "RewardCoins", {kCenter, {70, -30}, {260, 140}}, 110, kInk,
                                  engine::TextAlignment::MiddleLeft);

    // The big offer: five times the reward after a video (its "x5" is part of the artwork).
    ButtonParts multiplier = button(area, "ClaimMultiplierButton", {kCenter, {0, -190}, {520, 150}}, kGreen,
                                    engine::UiIcon::Video, 72);
    multiplier.label->text = "x5";
    view.claimMultiplierButton = &multiplier.button;
    multiplier.button.onClick.addListener([&view] { view.onClaimMultiplierClick(); });

    ButtonParts claim = button(area, "ClaimButton", {kCenter, {0, -370}, {460, 110}}, kBlue, engine::UiIcon::Coin, 46);
    view.claimText = claim.label;
    view.claimButton = &claim.button;
    claim.button.onClick.addListener([&view] { view.onClaimClick(); });

    RolvexGame::Screens::addSaveWarning(area, kTop, {0, -80});
}

} // namespace content::templates::screens
