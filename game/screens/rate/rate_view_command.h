#pragma once

#include "game/model/model_command.h"

namespace RolvexGame::Commands {

// Asks for a rating when one is due; finished at once otherwise.
class RateViewCommand : public ModelCommand {
public:
    using ModelCommand::ModelCommand;
};

} // namespace RolvexGame::Commands
