#pragma once

#include <memory>
#include <vector>

namespace GameFramework::CommandsManager {

class CommandCallback;
class CommandSequence;

// A step of the game flow that may take time. Concrete commands only carry their input; the
// handler that runs one reports through commandFinished() when it is done.
class Command {
public:
    virtual ~Command() = default;

    // Binds the command to whom it reports and to its sequence, replacing earlier bindings.
    void initCommand(CommandCallback& commandCallback, const std::shared_ptr<CommandSequence>& commandSequence);
    // Call exactly once per execution: during execute or later from a button, video or effect.
    void commandFinished();

    // The sequence the command last joined; empty once that sequence is gone.
    std::shared_ptr<CommandSequence> commandSequence() const { return commandSequence_.lock(); }

private:
    CommandCallback* commandCallback_ = nullptr;
    // Weak: the sequence owns its commands, and whoever may still finish one owns the sequence.
    std::weak_ptr<CommandSequence> commandSequence_;
};

// The commands of one execute call, in the caller's order; never changed afterwards.
class CommandSequence {
public:
    explicit CommandSequence(std::vector<std::shared_ptr<Command>> commands) : commands_(std::move(commands)) {}

    const std::vector<std::shared_ptr<Command>>& commands() const { return commands_; }

private:
    std::vector<std::shared_ptr<Command>> commands_;
};

class CommandCallback {
public:
    virtual ~CommandCallback() = default;
    virtual void commandFinished(Command& command) = 0;
};

// Runs one command. The pointer it gets keeps the command's whole sequence alive: a handler that
// finishes later holds on to it until then.
class CommandHandler {
public:
    virtual ~CommandHandler() = default;
    virtual void execute(std::shared_ptr<Command> command) = 0;
};

class CommandHandlerFactory {
public:
    virtual ~CommandHandlerFactory() = default;
    // A new handler for the command, or none when no handler runs commands of its kind.
    virtual std::shared_ptr<CommandHandler> createCommandHandler(const std::shared_ptr<Command>& command) = 0;
};

class CommandsManager {
public:
    virtual ~CommandsManager() = default;
    virtual void execute(const std::vector<std::shared_ptr<Command>>& commands) = 0;
};

} // namespace GameFramework::CommandsManager
