#include "framework/helpers/gui_debug_console.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "framework/helpers/helper.h"

#include <algorithm>

void GuiDebugConsole::awake() {
    engine::SceneObject& object = sceneObject();
    // Only a whole hierarchy can be kept across loads.
    if (object.parent()) {
        Helper::Log("GuiDebugConsole on '" + object.name() +
                    "' is not on a root object and will not survive scene loads");
        return;
    }
    world().keepAcrossLoads(object);
}

void GuiDebugConsole::log(std::string_view message) {
    messages.emplace_back(message);
    logText.clear();
    const size_t first = messages.size() > static_cast<size_t>(SHOW_MAX_MESSAGES)
                             ? messages.size() - static_cast<size_t>(SHOW_MAX_MESSAGES)
                             : 0;
    for (size_t i = first; i < messages.size(); ++i) {
        logText += "\n\r";
        logText += messages[i];
    }
}
