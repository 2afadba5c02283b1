#pragma once

#include <memory>

#include "framework/commands/command.h"
#include "game/screens/pause/pause_view_script.h"

namespace engine {
class Engine;
}
namespace GameFramework::Views {
class UIViewsManager;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Commands {
class PauseViewCommand;
}

namespace RolvexGame::CommandHandlers {

// The player's pause: the overlay above every screen, and no game time passes until resume
// closes it and finishes the command. Quit ends the game at once; everything is saved already.
// The switches save and apply as the settings strip's do.
class PauseViewCommandHandler : public GameFramework::CommandsManager::CommandHandler,
                                public Screens::PauseViewCallback,
                                public std::enable_shared_from_this<PauseViewCommandHandler> {
public:
    PauseViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                            GameFramework::Views::UIViewsManager& uiViewsManager, engine::Engine& engine);

    // Takes a PauseViewCommand.
    void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override;

    void onResumeClick() override;
    void onQuitClick() override;
    void onVibrateClick(GameFramework::Views::UIView& pauseView) override;
    void onSoundClick(GameFramework::Views::UIView& pauseView) override;
    void onMusicClick(GameFramework::Views::UIView& pauseView) override;

private:
    std::shared_ptr<Screens::PauseViewData> freshData() const;

    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager;
    GameFramework::Views::UIViewsManager& uiViewsManager;
    engine::Engine& engine;
    std::shared_ptr<Commands::PauseViewCommand> pauseViewCommand;
};

} // namespace RolvexGame::CommandHandlers
