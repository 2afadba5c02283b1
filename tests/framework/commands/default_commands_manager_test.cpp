/*
 * Runs a DefaultCommandsManager against a fake factory and checks how a sequence of commands
 * advances. Each test hands execute a list; Factory picks a handler by the command's dynamic type,
 * and that handler either finishes the command within its own execute or parks it until the test
 * calls finish(). A command's finish is what starts its successor, so the nesting of journal
 * events shows who started whom. The fixture, the factory and the handlers all write to one
 * Journal by reference.
 */
#include "framework/commands/default_commands_manager.h"

#include "engine/log/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using GameFramework::CommandsManager::Command;
using GameFramework::CommandsManager::CommandHandler;
using GameFramework::CommandsManager::CommandHandlerFactory;
using GameFramework::CommandsManager::DefaultCommandsManager;

namespace PipelineTest {

// Finishes inside its own execute.
struct QuickCommand : Command {
    explicit QuickCommand(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Finishes when the test says so, as a screen's button would.
struct WaitingCommand : Command {
    explicit WaitingCommand(std::string name) : name(std::move(name)) {}
    std::string name;
};

// No handler runs it.
struct UnknownCommand : Command {};

// Record of one test, filled by the handlers and the factory and read by the expectations.
struct Journal {
    std::vector<std::string> events;
    // Owns the parked commands: clearing it drops the handler's hold on them, which the lifetime
    // tests rely on. A second command of the same name replaces the first.
    std::map<std::string, std::shared_ptr<Command>> waiting;
    int handlersMade = 0;
};

class QuickHandler : public CommandHandler {
public:
    explicit QuickHandler(Journal& journal) : journal(journal) {}
    void execute(std::shared_ptr<Command> command) override {
        // The unchecked cast holds because Factory pairs this handler with QuickCommand only. The
        // name is a reference into the command, which the by-value parameter keeps alive through
        // both journal entries.
        const std::string& name = static_cast<QuickCommand&>(*command).name;
        journal.events.push_back(name + " begins");
        // The successor runs inside this call, so its events land between "begins" and "ends" of
        // this command.
        command->commandFinished();
        journal.events.push_back(name + " ends");
    }

private:
    Journal& journal;
};

class WaitingHandler : public CommandHandler {
public:
    explicit WaitingHandler(Journal& journal) : journal(journal) {}
    void execute(std::shared_ptr<Command> command) override {
        const std::string& name = static_cast<WaitingCommand&>(*command).name;
        journal.events.push_back(name + " waits");
        // Moving the pointer leaves the command where it is, so the name reference used as the key
        // stays valid.
        journal.waiting[name] = std::move(command);
    }

private:
    Journal& journal;
};

class Factory : public CommandHandlerFactory {
public:
    explicit Factory(Journal& journal) : journal(journal) {}
    // Returning null for other types is how the tests get a command that has no handler.
    std::shared_ptr<CommandHandler> createCommandHandler(const std::shared_ptr<Command>& command) override {
        if (dynamic_cast<QuickCommand*>(command.get())) return made(std::make_shared<QuickHandler>(journal));
        if (dynamic_cast<WaitingCommand*>(command.get())) return made(std::make_shared<WaitingHandler>(journal));
        return nullptr;
    }

private:
    // Both successful branches pass through here, so handlersMade does not count refused commands.
    std::shared_ptr<CommandHandler> made(std::shared_ptr<CommandHandler> handler) {
        ++journal.handlersMade;
        return handler;
    }
    Journal& journal;
};

} // namespace PipelineTest

namespace {

using namespace PipelineTest;
using ::testing::ElementsAre;
using Commands = std::vector<std::shared_ptr<Command>>;

std::shared_ptr<Command> quick(const std::string& name) { return std::make_shared<QuickCommand>(name); }
std::shared_ptr<Command> waiting(const std::string& name) { return std::make_shared<WaitingCommand>(name); }

struct PipelineFixture : ::testing::Test {
    // The log is shared by the whole process, and the exact comparisons below would fail on lines
    // left by an earlier test.
    PipelineFixture() { engine::Log::clearRecent(); }

    Journal journal;
    // The order of these members matters: the factory takes a reference to the journal and the
    // manager one to the factory, so each must be built after, and destroyed before, what it
    // refers to.
    Factory factory{journal};
    DefaultCommandsManager manager{factory};

    // Throws std::out_of_range if no command of that name has waited. The entry stays in the map,
    // so the same command can be finished again.
    void finish(const std::string& name) {
        // A copy of the pointer keeps the command alive while its successors run, even if one of
        // them replaces this map entry.
        auto command = journal.waiting.at(name);
        command->commandFinished();
    }
};

using CommandPipeline = PipelineFixture;

TEST_F(CommandPipeline, EmptyArrayDoesNothing) {
    manager.execute({});
    EXPECT_TRUE(engine::Log::recent().empty());
    EXPECT_EQ(journal.handlersMade, 0);
}

TEST_F(CommandPipeline, CommandsThatFinishAtOnceAllRunInOrderInsideExecute) {
    manager.execute({quick("A"), quick("B"), waiting("C")});
    EXPECT_THAT(engine::Log::recent(), ElementsAre("Executing command: PipelineTest::QuickCommand",
                                                   "Executing command: PipelineTest::QuickCommand",
                                                   "Executing command: PipelineTest::WaitingCommand"));
    // Each next command starts inside its predecessor's finish.
    EXPECT_THAT(journal.events, ElementsAre("A begins", "B begins", "C waits", "B ends", "A ends"));
    EXPECT_EQ(journal.handlersMade, 3);
}

TEST_F(CommandPipeline, NextCommandWaitsUntilItsPredecessorFinishes) {
    manager.execute({waiting("A"), quick("B")});
    EXPECT_THAT(journal.events, ElementsAre("A waits"));
    finish("A");
    EXPECT_THAT(journal.events, ElementsAre("A waits", "B begins", "B ends"));
}

TEST_F(CommandPipeline, CommandWithoutHandlerEndsItsSequenceSilently) {
    manager.execute({std::make_shared<UnknownCommand>(), quick("Y")});
    // The "Executing command" line is absent too, so it is written only for a command that got a
    // handler.
    EXPECT_TRUE(engine::Log::recent().empty());
    EXPECT_TRUE(journal.events.empty());

    manager.execute({quick("A"), std::make_shared<UnknownCommand>(), quick("C")});
    // C never starts because the command before it has no handler to finish it, yet A's own finish
    // returns normally and "A ends" is still recorded.
    EXPECT_THAT(journal.events, ElementsAre("A begins", "A ends"));
}

TEST_F(CommandPipeline, SequencesProgressIndependently) {
    manager.execute({waiting("first"), quick("after first")});
    manager.execute({waiting("second"), quick("after second")});
    EXPECT_THAT(journal.events, ElementsAre("first waits", "second waits"));
    // Finishing the later sequence first shows that each command leads to its own successor rather
    // than to the head of a common queue.
    finish("second");
    EXPECT_THAT(journal.events, ElementsAre("first waits", "second waits", "after second begins", "after second ends"));
    finish("first");
    // Two waits and two events from each successor make six, so index 4 is the first event after
    // finish("first").
    EXPECT_EQ(journal.events.size(), 6u);
    EXPECT_EQ(journal.events[4], "after first begins");
}

TEST_F(CommandPipeline, FinishingTheLastCommandHasNoEffect) {
    manager.execute({quick("A"), waiting("last")});
    const int handlers = journal.handlersMade;
    finish("last");
    EXPECT_EQ(journal.handlersMade, handlers);
    // The last command was started inside A's finish, so its wait is recorded before "A ends".
    EXPECT_THAT(journal.events, ElementsAre("A begins", "last waits", "A ends"));
}

TEST_F(CommandPipeline, FinishingTwiceRunsTheSuccessorTwice) {
    manager.execute({waiting("A"), quick("B")});
    finish("A");
    // The first finish does not use up the link to B, so a handler that reports twice runs the
    // rest of the sequence twice.
    finish("A");
    EXPECT_THAT(journal.events, ElementsAre("A waits", "B begins", "B ends", "B begins", "B ends"));
}

TEST_F(CommandPipeline, FinishOfACommandOutsideAnySequenceIsIgnored) {
    QuickCommand loose("loose");
    // Both routes are tried, the manager told directly and the command's own finish. This command
    // never went through execute, so it has no successor to start.
    manager.commandFinished(loose);
    loose.commandFinished();
    EXPECT_EQ(journal.handlersMade, 0);
}

TEST_F(CommandPipeline, EmptyEntryIsRefusedBeforeAnythingRuns) {
    // The whole list is checked before the first command starts; otherwise A would already have
    // made a handler when the null entry was met.
    EXPECT_THROW(manager.execute({quick("A"), nullptr, quick("C")}), std::invalid_argument);
    EXPECT_EQ(journal.handlersMade, 0);
}

TEST_F(CommandPipeline, AWaitingHandlerKeepsItsSequenceAliveAndFreesItWhenDone) {
    // The weak pointer watches B without owning it. Once the inner scope has dropped the local
    // pointer, only the sequence can keep B alive.
    std::weak_ptr<Command> successor;
    {
        auto next = quick("B");
        successor = next;
        manager.execute({waiting("A"), next});
    }
    EXPECT_FALSE(successor.expired());
    finish("A");
    EXPECT_THAT(journal.events, ElementsAre("A waits", "B begins", "B ends"));
    // The map still owns A after its finish. Dropping it must free B as well, which fails if the
    // manager keeps a pointer of its own to either.
    journal.waiting.clear();
    EXPECT_TRUE(successor.expired());
}

TEST_F(CommandPipeline, AnAbandonedSequenceIsFreedWithItsHandler) {
    std::weak_ptr<Command> never;
    {
        auto next = quick("never");
        never = next;
        manager.execute({waiting("forever"), next});
    }
    journal.waiting.clear();  // the screen holding the handler went away with its scene
    EXPECT_TRUE(never.expired());
    EXPECT_THAT(journal.events, ElementsAre("forever waits"));
}

TEST_F(CommandPipeline, CommandReusedInANewSequenceContinuesTheNewOne) {
    auto shared = waiting("A");
    manager.execute({shared, quick("old successor")});
    // From here only the local pointer holds the command, and the second execute parks the same
    // object again.
    journal.waiting.clear();
    manager.execute({shared, quick("new successor")});
    // The second execute replaced the link to the old successor instead of adding to it, so only
    // the new one runs.
    finish("A");
    EXPECT_THAT(journal.events, ElementsAre("A waits", "A waits", "new successor begins", "new successor ends"));
}

} // namespace
