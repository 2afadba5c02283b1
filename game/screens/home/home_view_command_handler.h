#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "game/screens/home/home_view_script.h"

class PlayerManager;

namespace engine {
class Application;
}
namespace GameFramework::Views {
class UIViewsManager;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Services {
class AnalyticsManager;
}
namespace RolvexGame::Commands {
class HomeViewCommand;
}

namespace RolvexGame::CommandHandlers {

// Opens the home screen and the coin counter, and answers the screen: play starts the level,
// vibration is switched and stored, consent and the shop run sequences of their own, the social
// links open through the platform. It never finishes its command: the home screen closes when
// play starts and its one-command sequence simply ends there.
class HomeViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                               public Screens::HomeViewCallback,
                               public std::enable_shared_from_this<HomeViewCommandHandler> {
public:
    HomeViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                           GameFramework::Views::UIViewsManager& uiViewsManager, PlayerManager& playerManager,
                           Services::AnalyticsManager& analyticsManager,
                           GameFramework::CommandsManager::CommandsManager& commandsManager,
                           engine::Application& application);

    // Takes a HomeViewCommand.
    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onPlayClick() override;
    void onVibrateClick(GameFramework::Views::UIView& homeView) override;
    void onSoundClick(GameFramework::Views::UIView& homeView) override;
    void onMusicClick(GameFramework::Views::UIView& homeView) override;
    void onInstagramClick() override;
    void onTikTokClick() override;
    void onGDPRClick() override;
    void onShopClick() override;

private:
    std::shared_ptr<Screens::HomeViewData> freshData() const;

    std::shared_ptr<Commands::HomeViewCommand> homeViewCommand;
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    PlayerManager& playerManager;
    Services::AnalyticsManager& analyticsManager;
    GameFramework::CommandsManager::CommandsManager& commandsManager;
    engine::Application& application;
};

} // namespace RolvexGame::CommandHandlers
