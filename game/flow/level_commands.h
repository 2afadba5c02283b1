#pragma once

#include "game/model/model_command.h"

class BaseEnemyScript;

// The level's own steps, run by the lifecycle handlers. All commands of one sequence carry the
// scene's model.
namespace RolvexGame::Commands {

class LevelCompletedCommand : public ModelCommand {
public:
    using ModelCommand::ModelCommand;
};

// `enemyScript` is the obstacle the ball touched, or null.
class LevelFailedCommand : public ModelCommand {
public:
    LevelFailedCommand(Model::GameModel& gameModel, BaseEnemyScript* enemyScript)
        : ModelCommand(gameModel), enemyScript(enemyScript) {}
    BaseEnemyScript* enemyScript;
};

class LevelLoadCommand : public ModelCommand {
public:
    using ModelCommand::ModelCommand;
};

} // namespace RolvexGame::Commands
