#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "game/model/game_settings_store_manager.h"

namespace engine {
class World;
}

class BaseEnemyScript;
class CameraManager;
class GoalManager;
class PlayerManager;

namespace RolvexGame::Services {
class AnalyticsManager;
}

namespace RolvexGame::Commands {
class LevelFailedCommand;
}

// The three handlers that carry a level through its end. Each finishes its command inside execute.
namespace RolvexGame::CommandHandlers {

using GameFramework::CommandsManager::Command;
using GameFramework::CommandsManager::CommandHandler;

// The ball reached the goal: record it, save, and let the world celebrate.
class LevelCompletedCommandHandler : public CommandHandler {
public:
    LevelCompletedCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                 PlayerManager& playerManager, GoalManager& goalManager, CameraManager& cameraManager,
                                 Services::AnalyticsManager& analyticsManager);
    void execute(std::shared_ptr<Command> command) override;

private:
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    PlayerManager& playerManager;
    GoalManager& goalManager;
    CameraManager& cameraManager;
    Services::AnalyticsManager& analyticsManager;
};

// The ball touched an obstacle: it stops and explodes. A failure changes nothing that is saved.
class LevelFailedCommandHandler : public CommandHandler {
public:
    LevelFailedCommandHandler(PlayerManager& playerManager, Services::AnalyticsManager& analyticsManager);
    void execute(std::shared_ptr<Command> command) override;

    std::shared_ptr<Commands::LevelFailedCommand> levelFailedCommand;

private:
    PlayerManager& playerManager;
    Services::AnalyticsManager& analyticsManager;
};

// Decides which level scene comes next and starts loading it into `world`: the next level after
// a completion, nothing after a continue, the saved level otherwise.
class LevelLoadCommandHandler : public CommandHandler {
public:
    LevelLoadCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager, engine::World& world);
    void execute(std::shared_ptr<Command> command) override;

    static int getNextLevel(int currentLevel);

private:
    // Starts loading the level's scene (Flow::startLevelLoad).
    void loadScene(Model::GameSettings& gameSettings);

    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    engine::World& world;
};

} // namespace RolvexGame::CommandHandlers
