#include "game/world/path/path_scene_tool.h"

#include "engine/scene/world.h"
#include "game/world/path/path_script.h"

void PathSceneTool::start() {
    if (!bezierPath) bezierPath = world().findComponent<PathScript>();
    PathUpdated();
}
