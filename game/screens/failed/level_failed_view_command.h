#pragma once

#include "game/model/model_command.h"

class BaseEnemyScript;

namespace RolvexGame::Commands {

// Opens the failed screen; finished on a restart or once the video to continue has paid.
class LevelFailedViewCommand : public ModelCommand {
public:
    LevelFailedViewCommand(Model::GameModel& gameModel, BaseEnemyScript* enemyScript)
        : ModelCommand(gameModel), enemyScript(enemyScript) {}
    BaseEnemyScript* enemyScript;
};

} // namespace RolvexGame::Commands
