#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "game/screens/failed/level_failed_view_script.h"
#include "services/ads_manager.h"

class PlayerManager;

namespace GameFramework::Views {
class UIViewsManager;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Commands {
class LevelFailedViewCommand;
}

namespace RolvexGame::CommandHandlers {

// Shows the failed screen and waits: restart finishes the command (the level load reloads the
// level); continue asks for a video and, once it is earned, switches the hit obstacle off and
// lets the ball roll on in the same scene. A video that never comes leaves both buttons working.
class LevelFailedViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                                      public Screens::LevelFailedViewCallback,
                                      public Services::RewardedVideoCallback,
                                      public std::enable_shared_from_this<LevelFailedViewCommandHandler> {
public:
    LevelFailedViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                  GameFramework::Views::UIViewsManager& uiViewsManager,
                                  Services::AdsManager& adsManager, PlayerManager& playerManager);

    // Takes a LevelFailedViewCommand.
    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onRestartLevelButtonClick() override;
    void onContinueLevelButtonClick() override;
    void handleRewardedVideoComplete() override;

private:
    // Whether the command is still waiting on this screen with the level failed.
    bool waiting() const;
    void finish();

    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    Services::AdsManager& adsManager;
    PlayerManager& playerManager;
    std::shared_ptr<Commands::LevelFailedViewCommand> levelFailedViewCommand;
};

} // namespace RolvexGame::CommandHandlers
