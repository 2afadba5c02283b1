#pragma once

#include "framework/commands/command.h"

namespace GameFramework::CommandsManager {

// Runs each sequence's commands strictly one after another, each only once its predecessor has
// finished. Sequences are independent: the manager keeps no queue and no list of them. It must
// outlive the handlers of its commands.
class DefaultCommandsManager : public CommandsManager, public CommandCallback {
public:
    explicit DefaultCommandsManager(CommandHandlerFactory& commandHandlerFactory);

    // Returns once the first command's handler returns; commands that finish at once chain on
    // inside this call. Throws std::invalid_argument, before running anything, for an empty entry.
    void execute(const std::vector<std::shared_ptr<Command>>& commands) override;
    void commandFinished(Command& command) override;

private:
    void executeCommand(const std::shared_ptr<CommandSequence>& sequence, const std::shared_ptr<Command>& command);

    CommandHandlerFactory& commandHandlerFactory;
};

} // namespace GameFramework::CommandsManager
