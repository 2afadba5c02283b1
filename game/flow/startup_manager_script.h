#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/model/game_model.h"

namespace GameFramework::CommandsManager {
class DefaultCommandsManager;
}
namespace GameFramework::SettingsStore {
class DefaultSettingsStoreManager;
}
namespace GameFramework::Views {
class DefaultUIViewsManager;
}
namespace RolvexGame::CommandHandlerFactory {
class GameCommandHandlerFactory;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}

// The first scene's script: asks for consent to data processing if the player never gave it,
// then loads the saved level's scene.
class StartupManagerScript : public engine::Component {
public:
    // Designer field: the consent screen.
    engine::Template gdprViewTemplate;

    StartupManagerScript();
    ~StartupManagerScript() override;

    void start() override;
    // On every return to the foreground.
    void onApplicationPause(bool isPaused) override;

    // Connects the install-attribution client of the game's key.
    void AttributionConnect();

    // The model the start-up sequence runs on; filled on the first frame.
    RolvexGame::Model::GameModel gameModel;

private:
    // They live until the level scene replaces this one: the consent screen's handler needs them.
    std::unique_ptr<GameFramework::SettingsStore::DefaultSettingsStoreManager> settingsStoreManager_;
    std::unique_ptr<RolvexGame::GameSettingsStore::GameSettingsStoreManager> gameSettingsStoreManager_;
    std::unique_ptr<GameFramework::Views::DefaultUIViewsManager> uiViewsManager_;
    std::unique_ptr<RolvexGame::CommandHandlerFactory::GameCommandHandlerFactory> commandHandlerFactory_;
    std::unique_ptr<GameFramework::CommandsManager::DefaultCommandsManager> commandsManager_;
};
