// The level failed screen: how far the player got, continuing through a video as the big button,
// and restarting as the quieter choice below.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "game/screens/failed/level_failed_view_script.h"

namespace content::templates::screens {

using namespace kit;

void buildLevelFailedView(engine::SceneObject& root) {
    auto& view = screen<RolvexGame::Screens::LevelFailedViewScript>(root);
    shade(root);
    engine::SceneObject& area = safeArea(root);

    engine::Image& card = panel(area, "ProgressCard", {kCenter, {0, 140}, {560, 300}}, kCard, 48, 0, true);
    engine::Image& badge = panel(card.sceneObject(), "Badge", {kTop, {0, 0}, {140, 140}}, kRed, 70, 8);
    badge.outlineColor = kWhite;
    icon(badge.sceneObject(), "Flag", engine::UiIcon::Flag, {kCenter, {0, 0}, {80, 80}});
    view.percentText = &label(card.sceneObject(), "Percent", {kCenter, {0, -30}, {520, 160}}, 58, kInk);

    ButtonParts cont = button(area, "ContinueButton", {kCenter, {0, -170}, {620, 150}}, kGreen, engine::UiIcon::Video, 52);
    view.continueText = cont.label;
    view.continueButton = &cont.button;
    cont.button.onClick.addListener([&view] { view.onContinue(); });

    // Restart: a text the player taps, with no button artwork around it.
    ButtonParts restart = button(area, "RestartButton", {kCenter, {0, -350}, {620, 130}}, {1.0f, 1.0f, 1.0f, 0.0f},
                                 engine::UiIcon::Restart, 44);
    restart.label->wrap = true;  // a long translation takes two lines rather than a tiny one
    view.restartText = restart.label;
    restart.button.onClick.addListener([&view] { view.onRestart(); });
}

} // namespace content::templates::screens
