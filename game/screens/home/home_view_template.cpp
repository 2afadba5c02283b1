// The home screen: settings at the top left, the level's title and its map of five below the
// band the settings strip unrolls into, the invitation to hold at the bottom and the shop at the
// bottom right. The coin counter is a view of its own, opened with it.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "engine/animation/animator.h"
#include "engine/ui/press_area.h"
#include "game/model/game_constants.h"
#include "game/screens/home/home_view_script.h"
#include "game/screens/save_warning.h"

namespace content::templates::screens {

using namespace kit;
using RolvexGame::Screens::HomeViewScript;

namespace {

// A marker of positions 1-4: its first child's first child is the current marker, its second
// child the done mark.
engine::SceneObject& levelMarker(engine::SceneObject& map, std::string_view name, float x) {
    engine::SceneObject& marker = node(map, name, {kCenter, {x, 0}, {84, 84}});
    engine::Image& dot = panel(marker, "Dot", {kCenter, {0, 0}, {84, 84}}, kWhite, 42, 6);
    dot.outlineColor = kGrey;
    engine::Image& current = panel(dot.sceneObject(), "Current", {kCenter, {0, 0}, {84, 84}}, kGold, 42, 6);
    icon(current.sceneObject(), "Ball", engine::UiIcon::Play, {kCenter, {4, 0}, {46, 46}});
    engine::Image& done = panel(marker, "Done", {kCenter, {0, 0}, {84, 84}}, kGreen, 42, 6);
    done.outlineColor = kWhite;
    icon(done.sceneObject(), "Check", engine::UiIcon::Check, {kCenter, {0, 2}, {50, 50}});
    return marker;
}

engine::Transform& titlePill(engine::SceneObject& parent, std::string_view name, Vec4 color) {
    engine::Image& pill = panel(parent, name, {kTop, {0, -380}, {560, 104}}, color, 52, 6);
    pill.outlineColor = kWhite;
    line(pill.sceneObject(), "Title", {kCenter, {0, 0}, {530, 96}}, 54);
    return pill.transform();
}

} // namespace

void buildHomeView(engine::SceneObject& root) {
    auto& view = screen<HomeViewScript>(root);

    // Below everything else: a press that no button takes starts the level.
    engine::SceneObject& playArea = node(root, "PlayArea", {});
    playArea.getComponent<engine::RectTransform>()->stretch();
    playArea.addComponent<engine::PressArea>().onPointerDown.addListener(
        [&view](const engine::PointerEvent&) { view.onScreenPressed(); });

    engine::SceneObject& area = safeArea(root);

    // The title: a normal level's number, or the bonus level.
    view.levelTitlePanel = &titlePill(area, "LevelTitle", kBlue);
    view.bonusLevelTitlePanel = &titlePill(area, "BonusLevelTitle", kOrange);

    // The map of the five levels of this group, the fifth the bonus level.
    engine::SceneObject& map = node(area, "LevelMap", {kTop, {0, -530}, {620, 130}});
    panel(map, "Road", {kCenter, {0, 0}, {520, 18}}, {1.0f, 1.0f, 1.0f, 0.75f}, 9);
    view.level1Panel = &levelMarker(map, "Level1", -250);
    view.level2Panel = &levelMarker(map, "Level2", -125);
    view.level3Panel = &levelMarker(map, "Level3", 0);
    view.level4Panel = &levelMarker(map, "Level4", 125);
    engine::SceneObject& bonus = node(map, "Level5", {kCenter, {250, 0}, {96, 96}});
    engine::Image& chest = panel(bonus, "Bonus", {kCenter, {0, 0}, {96, 96}}, kOrange, 48, 6);
    chest.outlineColor = kWhite;
    icon(chest.sceneObject(), "Crown", engine::UiIcon::Crown, {kCenter, {0, 2}, {60, 60}});
    view.level5Panel = &bonus;

    // Hold to play.
    engine::Image& hold = panel(area, "HoldToPlay", {kBottom, {0, 270}, {640, 160}}, {0.0f, 0.0f, 0.0f, 0.28f}, 48);
    icon(hold.sceneObject(), "Hand", engine::UiIcon::Hand, {{0.0f, 0.5f}, {80, 0}, {100, 100}});
    view.holdToPlayText = &label(hold.sceneObject(), "Text", {kCenter, {60, 0}, {480, 150}}, 52);

    // Settings: the gear, and under it a strip that unrolls sideways with vibration, sound, music,
    // consent and the publisher's pages, in the band kept clear for it above the title and the map.
    button(area, "SettingsButton", {kTopLeft, {84, -84}, {112, 112}}, kBlue, engine::UiIcon::Gear, 0)
        .button.onClick.addListener([&view] { view.onSettingsClick(); });
    engine::Image& settings = panel(area, "SettingsPanel", {kTopLeft, {22, -212}, {636, 116}},
                                    {1.0f, 1.0f, 1.0f, 0.9f}, 40, 0, true);
    settings.sceneObject().getComponent<engine::RectTransform>()->setPivot({0.0f, 0.5f});
    view.settingsAnimator = &unrollAnimation(settings.sceneObject(), "open");
    engine::SceneObject& strip = settings.sceneObject();
    const Vec2 kLeft{0.0f, 0.5f};
    auto slot = [&](int k) { return Place{kLeft, {58.0f + 104.0f * static_cast<float>(k), 0}, {88, 88}}; };
    ToggleParts vibrate = toggle(strip, "VibrateButton", slot(0), kOrange, engine::UiIcon::Vibrate);
    vibrate.button.onClick.addListener([&view] { view.onVibrateClick(); });
    view.settingVibrateImage = &vibrate.onMark;
    ToggleParts sound = toggle(strip, "SoundButton", slot(1), kBlue, engine::UiIcon::Sound);
    sound.button.onClick.addListener([&view] { view.onSoundClick(); });
    view.settingSoundImage = &sound.onMark;
    ToggleParts music = toggle(strip, "MusicButton", slot(2), kBlue, engine::UiIcon::Music);
    music.button.onClick.addListener([&view] { view.onMusicClick(); });
    view.settingMusicImage = &music.onMark;
    button(strip, "GdprButton", slot(3), kGreen, engine::UiIcon::Shield, 0)
        .button.onClick.addListener([&view] { view.onGDPRClick(); });
    button(strip, "InstagramButton", slot(4), {0.84f, 0.25f, 0.62f, 1.0f}, engine::UiIcon::Instagram, 0)
        .button.onClick.addListener([&view] { view.onInstagramClick(); });
    button(strip, "TikTokButton", slot(5), kInk, engine::UiIcon::TikTok, 0)
        .button.onClick.addListener([&view] { view.onTikTokClick(); });

    // The shop, with a mark when the next ball can be bought.
    ButtonParts shop = button(area, "ShopButton", {kBottomRight, {-100, 110}, {140, 140}}, kOrange,
                              engine::UiIcon::Shop, 0);
    shop.button.onClick.addListener([&view] { view.onShopClick(); });
    engine::Image& mark = panel(shop.face.sceneObject(), "ShopNotification", {kTopRight, {-14, -14}, {44, 44}}, kRed, 22, 5);
    mark.outlineColor = kWhite;
    view.shopButtonNotification = mark.sceneObject().getComponent<engine::RectTransform>();

    RolvexGame::Screens::addSaveWarning(area, kTop, {0, -80});
}

} // namespace content::templates::screens
