// The screens' templates. The level progress bar: the level played on the left, the next one on
// the right, and between them a bar filling as the ball rolls.
#include "content/templates/screen_templates.h"

#include "content/templates/template_names.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/screens/progress/level_progress_view_script.h"

namespace content::templates {

namespace {

using engine::Vec2;
using engine::Vec4;

constexpr Vec4 kBadge{1.0f, 0.78f, 0.16f, 1.0f};      // warm yellow, like the coins
constexpr Vec4 kTrack{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Vec4 kFill{0.25f, 0.62f, 1.0f, 1.0f};
constexpr Vec4 kOutline{0.16f, 0.22f, 0.36f, 1.0f};

engine::SceneObject& element(engine::SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::SceneObject& o = parent.world().createObject(name, &parent.transform());
    o.setLayer(parent.layer());
    o.addComponent<engine::RectTransform>().setAnchor(anchor).setPosition(position).setSize(size);
    return o;
}

// A rounded shape that only shows: presses go through it to the course.
engine::Image& roundedImage(engine::SceneObject& o, Vec4 color, float radius, float outline) {
    auto& image = o.addComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = radius;
    image.outlineWidth = outline;
    image.outlineColor = kOutline;
    image.raycastTarget = false;
    return image;
}

engine::Text& levelBadge(engine::SceneObject& bar, const char* name, float x) {
    engine::SceneObject& badge = element(bar, name, {x, 0.5f}, {0, 0}, {96, 96});
    roundedImage(badge, kBadge, 48, 6);
    engine::SceneObject& label = element(badge, "Number", {0.5f, 0.5f}, {0, 0}, {96, 96});
    label.getComponent<engine::RectTransform>()->stretch();
    auto& text = label.addComponent<engine::Text>();
    text.fontSize = 44;
    text.color = kOutline;
    text.raycastTarget = false;
    return text;
}

void buildLevelProgressView(engine::SceneObject& root) {
    root.setLayer(engine::kUiLayer);
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingLayerName = std::string(GameFramework::Views::VIEWS_SORTING_LAYER);
    root.addComponent<engine::RectTransform>().stretch();
    auto& view = root.addComponent<RolvexGame::Screens::LevelProgressViewScript>();

    engine::SceneObject& bar = element(root, "Bar", {0.5f, 1.0f}, {0, -110}, {560, 110});
    view.levelTextLeft = &levelBadge(bar, "LevelLeft", 0.0f);
    view.levelTextRight = &levelBadge(bar, "LevelRight", 1.0f);

    engine::SceneObject& track = element(bar, "Track", {0.5f, 0.5f}, {0, 0}, {380, 34});
    roundedImage(track, kTrack, 17, 5);
    engine::SceneObject& fill = element(track, "Fill", {0, 0}, {0, 0}, {0, 0});
    roundedImage(fill, kFill, 17, 0);

    auto& slider = bar.addComponent<engine::Slider>();
    slider.fillRect = fill.getComponent<engine::RectTransform>();
    slider.setInteractable(false);  // it shows progress; the player cannot drag it
    view.progressSlider = &slider;
}

} // namespace

void registerScreenTemplates(engine::TemplateRegistry& registry) {
    registry.add(std::string(kLevelProgressView), buildLevelProgressView);
}

} // namespace content::templates
