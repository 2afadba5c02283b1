#include "game/world/goal/goal_manager.h"

#include "engine/scene/scene_object.h"
#include "game/model/game_constants.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_script.h"

GoalManager::GoalManager(GoalScript& goalScript, const PathScript& pathScript)
    : goalScript(goalScript), pathScript(pathScript) {}

void GoalManager::onLevelInit() {
    // The trigger collider on the goal's root completes the level when the ball touches it.
    goalScript.sceneObject().setLayer(GameConstants::LEVEL_COMPLETED_LAYER);
    RolvexGame::Model::PathPoint point =
        pathScript.calculatePointOnPath(pathScript.getPathLength() - GOAL_POSITION_OFFSET);
    goalScript.setGoalPosition(point.position, point.rotation);
}

void GoalManager::onLevelCompleted() { goalScript.playGoalAnimations(); }
