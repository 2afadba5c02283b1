#pragma once

#include "game/model/model_command.h"

namespace RolvexGame::Commands {

// Opens the consent screen; finished when the player accepts.
class GdprViewCommand : public ModelCommand {
public:
    using ModelCommand::ModelCommand;
};

} // namespace RolvexGame::Commands
