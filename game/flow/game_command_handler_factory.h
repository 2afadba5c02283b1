#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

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

// What every scene's handlers may use: the start-up scene has only these.
struct SceneManagers {
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    // Opens the store, the publisher's pages and the consent links; knows the product's name.
    engine::Application& application;
    // Where the level load starts the next scene.
    engine::World& world;
};

// A level scene's managers: all of them, so every command has its handler.
struct LevelManagers : SceneManagers {
    GameFramework::CommandsManager::CommandsManager& commandsManager;
    Services::AdsManager& adsManager;
    Screens::CoinsRewardEffectManager& coinsRewardEffectManager;
    ShopPlatformManager& shopPlatformManager;
    PlayerManager& playerManager;
    GoalManager& goalManager;
    CameraManager& cameraManager;
    Services::AnalyticsManager& analyticsManager;
};

// Binds each command kind to a fresh handler wired to the managers it needs, through one table
// filled when the scene is composed. A command of a kind the scene has not bound gets no handler:
// its sequence ends there, with a log line.
class GameCommandHandlerFactory : public GameFramework::CommandsManager::CommandHandlerFactory {
public:
    GameCommandHandlerFactory() = default;

    // Once per scene, before the first command runs: the start-up scene binds consent and the
    // level load; a level scene binds every command.
    void init(const SceneManagers& managers);
    void init(const LevelManagers& managers);

    std::shared_ptr<GameFramework::CommandsManager::CommandHandler> createCommandHandler(
        const std::shared_ptr<GameFramework::CommandsManager::Command>& command) override;

private:
    // Command kind C runs on a new H(managers...).
    template <class C, class H, class... M> void bind(M&... managers) {
        bindings_[std::type_index(typeid(C))] = [&managers...] { return std::make_shared<H>(managers...); };
    }

    std::unordered_map<std::type_index,
                       std::function<std::shared_ptr<GameFramework::CommandsManager::CommandHandler>()>>
        bindings_;
};

} // namespace RolvexGame::CommandHandlerFactory
