#pragma once

#include "game/model/model_command.h"

namespace RolvexGame::Commands {

// The player's pause over whatever the level shows: finished when play resumes.
class PauseViewCommand : public ModelCommand {
public:
    using ModelCommand::ModelCommand;
};

} // namespace RolvexGame::Commands
