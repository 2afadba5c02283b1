#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "framework/commands/command.h"
#include "game/screens/gdpr/gdpr_view_script.h"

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
class GdprViewCommand;
}

namespace RolvexGame::CommandHandlers {

// Opens the consent screen above everything, withdrawing consent until the player accepts again;
// finishes its command on acceptance. Needs nothing but the settings, the view manager and the
// platform, so it runs in the start-up scene too.
class GdprViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                               public Screens::GdprViewCallback,
                               public std::enable_shared_from_this<GdprViewCommandHandler> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `now` tells the time of acceptance (the system clock unless a test gives another).
    GdprViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                           GameFramework::Views::UIViewsManager& uiViewsManager, engine::Application& application,
                           Clock now = std::chrono::system_clock::now);

    // Takes a GdprViewCommand.
    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onGdprAcceptClick() override;
    void onTermsClick() override;
    void onPrivacyClick() override;

private:
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    engine::Application& application;
    Clock now;
    std::shared_ptr<Commands::GdprViewCommand> gdprViewCommand;
};

} // namespace RolvexGame::CommandHandlers
