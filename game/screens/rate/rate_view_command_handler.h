#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "game/screens/rate/rate_view_script.h"

namespace engine {
class Application;
}
namespace GameFramework::Views {
class UIViewsManager;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Commands {
class RateViewCommand;
}

namespace RolvexGame::CommandHandlers {

// After the levels the game names, until the player has rated, asks for a rating before the next
// level loads; otherwise finishes at once. The store page opens through the platform, never a shell.
class RateViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                               public Screens::RateViewCallback,
                               public std::enable_shared_from_this<RateViewCommandHandler> {
public:
    RateViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                           GameFramework::Views::UIViewsManager& uiViewsManager, engine::Application& application);

    // Takes a RateViewCommand.
    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onRateButtonClick() override;
    void onRateLaterButtonClick() override;

    // Whether the prompt is due now that the level in `settings` is completed.
    static bool isDue(const Model::GameSettings& settings);

private:
    // Closes the prompt and lets the level load follow, once.
    void finish();

    GameFramework::Views::UIViewsManager& uiViewsManager;
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    engine::Application& application;
    std::shared_ptr<Commands::RateViewCommand> rateViewCommand;
};

} // namespace RolvexGame::CommandHandlers
