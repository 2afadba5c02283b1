#pragma once

#include <memory>

#include "framework/commands/command.h"

namespace engine {
class Application;
class World;
}

namespace GameFramework::Views {
class UIViewsManager;
}

namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}

class CameraManager;
class GoalManager;
class PlayerManager;
class ShopPlatformManager;

namespace RolvexGame::Services {
class AdsManager;
class AnalyticsManager;
}
namespace RolvexGame::Screens {
class CoinsRewardEffectManager;
}

namespace RolvexGame::CommandHandlerFactory {

// The scene's managers a handler may need. A level scene fills all of them; the start-up scene
// only the settings store, the view manager and the world, which is all its two commands need.
struct Managers {
    GameFramework::CommandsManager::CommandsManager* commandsManager = nullptr;
    GameSettingsStore::GameSettingsStoreManager* gameSettingsStoreManager = nullptr;
    GameFramework::Views::UIViewsManager* uiViewsManager = nullptr;
    Services::AdsManager* adsManager = nullptr;
    ShopPlatformManager* shopPlatformManager = nullptr;
    PlayerManager* playerManager = nullptr;
    GoalManager* goalManager = nullptr;
    CameraManager* cameraManager = nullptr;
    Services::AnalyticsManager* analyticsManager = nullptr;
    Screens::CoinsRewardEffectManager* coinsRewardEffectManager = nullptr;
    // Opens the store, the publisher's pages and the consent links; knows the product's name.
    engine::Application* application = nullptr;
    // Where the level load starts the next scene.
    engine::World* world = nullptr;
};

// Binds every command of the game to a fresh handler wired to the managers it needs. A command
// of an unknown kind, or one whose managers this scene lacks, gets no handler: its sequence ends
// there, with a log line.
class GameCommandHandlerFactory : public GameFramework::CommandsManager::CommandHandlerFactory {
public:
    GameCommandHandlerFactory() = default;

    // Once per scene, before the first command runs.
    void init(const Managers& managers) { this->managers = managers; }

    std::shared_ptr<GameFramework::CommandsManager::CommandHandler> createCommandHandler(
        const std::shared_ptr<GameFramework::CommandsManager::Command>& command) override;

private:
    Managers managers;
};

} // namespace RolvexGame::CommandHandlerFactory
