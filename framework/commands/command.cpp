/*
 * Binds a command to its callback and sequence, and passes its completion to that callback, doing
 * nothing while unbound.
 */
#include "framework/commands/command.h"

namespace GameFramework::CommandsManager {

void Command::initCommand(CommandCallback& commandCallback, const std::shared_ptr<CommandSequence>& commandSequence) {
    commandCallback_ = &commandCallback;
    commandSequence_ = commandSequence;
}

void Command::commandFinished() {
    if (commandCallback_) commandCallback_->commandFinished(*this);
}

} // namespace GameFramework::CommandsManager
