/*
 * Polls the preference store and switches the icon only when its own active flag differs from
 * savingFails.
 */
#include "game/screens/save_warning.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace RolvexGame::Screens {

void SaveWarningScript::refresh() {
    const bool failing = engine().preferences().savingFails();
    if (icon && icon->activeSelf() != failing) icon->setActive(failing);
}

} // namespace RolvexGame::Screens
