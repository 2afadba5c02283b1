// The player's pause: a card over the dimmed game with resume and quit, and below them the
// switches of the settings strip. Icons only, so it needs no text of its own.
#include "content/templates/screen_kit.h"
#include "content/templates/screen_templates.h"
#include "game/screens/pause/pause_view_script.h"

namespace content::templates::screens {

using namespace kit;

void buildPauseView(engine::SceneObject& root) {
    // Not animated: an animation would need the game time the pause stops.
    auto& view = screen<RolvexGame::Screens::PauseViewScript>(root, false);
    shade(root);
    engine::SceneObject& area = safeArea(root);
    engine::Image& card = panel(area, "PauseCard", {kCenter, {0, 0}, {600, 440}}, kCard, 52, 0, true);
    engine::SceneObject& c = card.sceneObject();

    button(c, "ResumeButton", {kTop, {-135, -140}, {240, 180}}, kGreen, engine::UiIcon::Play, 0)
        .button.onClick.addListener([&view] { view.onResumeClick(); });
    button(c, "QuitButton", {kTop, {135, -140}, {240, 180}}, kRed, engine::UiIcon::Close, 0)
        .button.onClick.addListener([&view] { view.onQuitClick(); });

    auto slot = [](int k) { return Place{kBottom, {135.0f * static_cast<float>(k), 96}, {112, 112}}; };
    ToggleParts vibrate = toggle(c, "PauseVibrateButton", slot(-1), kOrange, engine::UiIcon::Vibrate);
    vibrate.button.onClick.addListener([&view] { view.onVibrateClick(); });
    view.vibrateImage = &vibrate.onMark;
    ToggleParts sound = toggle(c, "PauseSoundButton", slot(0), kBlue, engine::UiIcon::Sound);
    sound.button.onClick.addListener([&view] { view.onSoundClick(); });
    view.soundImage = &sound.onMark;
    ToggleParts music = toggle(c, "PauseMusicButton", slot(1), kBlue, engine::UiIcon::Music);
    music.button.onClick.addListener([&view] { view.onMusicClick(); });
    view.musicImage = &music.onMark;
}

} // namespace content::templates::screens
