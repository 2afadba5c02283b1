#pragma once

#include "game/model/model_command.h"

namespace RolvexGame::Commands {

// Opens the completed screen; finished once the claimed coins have reached the counter.
class LevelCompletedViewCommand : public ModelCommand {
public:
    using ModelCommand::ModelCommand;
};

} // namespace RolvexGame::Commands
