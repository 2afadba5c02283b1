// The level progress bar: the level played on the left, the next one on the right, and between
// them a bar filling as the ball rolls.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "engine/ui/slider.h"
#include "game/screens/progress/level_progress_view_script.h"

namespace content::templates::screens {

using namespace kit;

namespace {

engine::Text& levelBadge(engine::SceneObject& bar, std::string_view name, float x) {
    engine::Image& badge = panel(bar, name, {{x, 0.5f}, {0, 0}, {96, 96}}, kGold, 48, 6);
    return line(badge.sceneObject(), "Number", {kCenter, {0, 0}, {96, 96}}, 44, kInk);
}

} // namespace

void buildLevelProgressView(engine::SceneObject& root) {
    // Fades in as the home screen fades out, and out as the completed screen comes.
    auto& view = screen<RolvexGame::Screens::LevelProgressViewScript>(root);
    engine::SceneObject& area = safeArea(root);
    engine::SceneObject& bar = node(area, "Bar", {kTop, {0, -110}, {560, 110}});
    view.levelTextLeft = &levelBadge(bar, "LevelLeft", 0.0f);
    view.levelTextRight = &levelBadge(bar, "LevelRight", 1.0f);

    engine::Image& track = panel(bar, "Track", {kCenter, {0, 0}, {380, 34}}, {1.0f, 1.0f, 1.0f, 0.85f}, 17, 5);
    engine::Image& fill = panel(track.sceneObject(), "Fill", {{0, 0}, {0, 0}, {0, 0}}, kBlue, 17);

    auto& slider = bar.addComponent<engine::Slider>();
    slider.fillRect = fill.sceneObject().getComponent<engine::RectTransform>();
    slider.setInteractable(false);  // it shows progress; the player cannot drag it
    view.progressSlider = &slider;
}

} // namespace content::templates::screens
