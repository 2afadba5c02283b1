/*
 * Runs a sequence as a chain: execute binds the commands to this manager and to a new shared
 * sequence, then starts the first, and each commandFinished starts the one after the command that
 * reported. The manager stores no progress; the position is worked out from the finished command
 * itself.
 */
#include "framework/commands/default_commands_manager.h"

#include "framework/helpers/helper.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace GameFramework::CommandsManager {

namespace {

// The command's class with its namespaces, as the log names it.
std::string typeName(const Command& command) {
    const char* mangled = typeid(command).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace

DefaultCommandsManager::DefaultCommandsManager(CommandHandlerFactory& commandHandlerFactory)
    : commandHandlerFactory(commandHandlerFactory) {}

void DefaultCommandsManager::execute(const std::vector<std::shared_ptr<Command>>& commands) {
    if (commands.empty()) return;
    // The whole list is checked before any command is bound, so a rejected list leaves earlier
    // bindings as they were.
    const auto empty = std::find(commands.begin(), commands.end(), nullptr);
    if (empty != commands.end())
        throw std::invalid_argument("command sequence has no command at position " +
                                    std::to_string(empty - commands.begin()));
    auto sequence = std::make_shared<CommandSequence>(commands);
    for (const auto& command : sequence->commands()) command->initCommand(*this, sequence);
    executeCommand(sequence, sequence->commands().front());
}

void DefaultCommandsManager::commandFinished(Command& command) {
    // This strong reference keeps the sequence and its commands alive until the next command's
    // handler has returned.
    const std::shared_ptr<CommandSequence> sequence = command.commandSequence();
    if (!sequence) return;
    const auto& commands = sequence->commands();
    // Matches by address and takes the first hit, so a command object belongs in a sequence only
    // once.
    const auto position = std::find_if(commands.begin(), commands.end(),
                                       [&](const std::shared_ptr<Command>& c) { return c.get() == &command; });
    if (position == commands.end() || std::next(position) == commands.end()) return;
    executeCommand(sequence, *std::next(position));
}

void DefaultCommandsManager::executeCommand(const std::shared_ptr<CommandSequence>& sequence,
                                            const std::shared_ptr<Command>& command) {
    // The handler's pointer shares ownership of the whole sequence, so the sequence lives exactly
    // as long as someone can still finish one of its commands.
    const std::shared_ptr<Command> owned(sequence, command.get());
    // This local pointer holds the handler only until execute returns; one that finishes later
    // needs another owner.
    const std::shared_ptr<CommandHandler> handler = commandHandlerFactory.createCommandHandler(owned);
    // Without a handler the sequence goes no further from here.
    if (!handler) return;
    Helper::Log("Executing command: " + typeName(*command));
    handler->execute(owned);
}

} // namespace GameFramework::CommandsManager
