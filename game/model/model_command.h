#pragma once

#include "framework/commands/command.h"
#include "game/model/game_model.h"

namespace RolvexGame::Commands {

using GameFramework::CommandsManager::Command;

// What every command of the game carries: the scene's model. Each kind derives from it (most add
// nothing); the factory binds the kinds, never this.
class ModelCommand : public Command {
public:
    explicit ModelCommand(Model::GameModel& gameModel) : gameModel(gameModel) {}
    Model::GameModel& gameModel;
};

} // namespace RolvexGame::Commands
