/*
 * Builds the warning as a holder that carries the script and a badge that the script switches on
 * and off.
 */
#include "content/templates/screen_kit.h"
#include "engine/scene/scene_object.h"
#include "game/screens/save_warning.h"

namespace RolvexGame::Screens {

using namespace content::templates::kit;

void addSaveWarning(engine::SceneObject& parent, engine::Vec2 anchor, engine::Vec2 position) {
    engine::SceneObject& holder = node(parent, "SaveWarning", {anchor, position, {76, 76}});
    // The script sits on the holder, not on the badge, so hiding the badge leaves it running to
    // show it again.
    auto& warning = holder.addComponent<SaveWarningScript>();
    engine::Image& badge = panel(holder, "NotSaved", {kCenter, {0, 0}, {76, 76}}, kRed, 38, 5);
    badge.outlineColor = kWhite;
    icon(badge.sceneObject(), "Icon", engine::UiIcon::NotSaved, {kCenter, {0, 0}, {50, 50}});
    warning.icon = &badge.sceneObject();
    badge.sceneObject().setActive(false);
}

} // namespace RolvexGame::Screens
