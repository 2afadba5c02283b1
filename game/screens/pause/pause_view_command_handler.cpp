/*
 * Runs the pause from opening the view to finishing the command. pauseViewCommand also tells
 * whether a pause is running: execute() sets it, resuming or a failed opening moves it out, and
 * the click methods do nothing without it. Each switch changes the model's settings first and then
 * presents the view again with fresh data.
 */
#include "game/screens/pause/pause_view_command_handler.h"
#include "game/screens/pause/pause_view_command.h"

#include <stdexcept>

#include "engine/engine.h"
#include "framework/helpers/vibrations_manager.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/sound/game_sounds.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Views::openView;
using Screens::PauseViewData;
using Screens::PauseViewScript;

PauseViewCommandHandler::PauseViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                                 GameFramework::Views::UIViewsManager& uiViewsManager,
                                                 engine::Engine& engine)
    : gameSettingsStoreManager(gameSettingsStoreManager), uiViewsManager(uiViewsManager), engine(engine) {}

// Reads the model through pauseViewCommand, so it may be called only while that is set.
std::shared_ptr<PauseViewData> PauseViewCommandHandler::freshData() const {
    return std::make_shared<PauseViewData>(pauseViewCommand->gameModel);
}

void PauseViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    // The cast gives null for a command of another type as well as for a null pointer, and both
    // end in the throw.
    pauseViewCommand = std::dynamic_pointer_cast<Commands::PauseViewCommand>(command);
    if (!pauseViewCommand) throw std::invalid_argument("PauseViewCommandHandler runs PauseViewCommand only");
    // At once and above everything: a wait or an animation would need the time that stops here.
    if (!openView<PauseViewScript>(uiViewsManager, GameConstants::PAUSE_VIEW, freshData(), shared_from_this(),
                                   GameConstants::PAUSE_VIEW_SORTING_LAYER)) {
        // If the view did not open, the pause ends at once, before game time is stopped. Moving
        // the command out first leaves the member empty should commandFinished() lead to another
        // execute().
        auto done = std::move(pauseViewCommand);
        done->commandFinished();
        return;
    }
    engine.setGameTimeStopped(true);
}

void PauseViewCommandHandler::onResumeClick() {
    // A second press finds the command gone, so it is finished only once.
    if (!pauseViewCommand) return;
    uiViewsManager.closeView(GameConstants::PAUSE_VIEW, 0.0f);
    engine.setGameTimeStopped(false);
    auto done = std::move(pauseViewCommand);
    done->commandFinished();
}

// The command stays unfinished and game time stays stopped while the quit is requested.
void PauseViewCommandHandler::onQuitClick() {
    if (pauseViewCommand) engine.application().requestQuit();
}

void PauseViewCommandHandler::onVibrateClick(GameFramework::Views::UIView& pauseView) {
    if (!pauseViewCommand) return;
    Model::GameSettings& settings = pauseViewCommand->gameModel.gameSettings;
    settings.vibrate = !settings.vibrate;
    gameSettingsStoreManager.saveGameSettings(settings);
    GameFramework::Vibrations::VibrationsManager::setVibrations(settings.vibrate);
    // Presented last, because the marks are read from the settings changed above.
    pauseView.refreshPresentation(freshData(), shared_from_this());
}

void PauseViewCommandHandler::onSoundClick(GameFramework::Views::UIView& pauseView) {
    if (!pauseViewCommand) return;
    Sound::toggleSound(pauseViewCommand->gameModel.gameSettings, gameSettingsStoreManager);
    pauseView.refreshPresentation(freshData(), shared_from_this());
}

void PauseViewCommandHandler::onMusicClick(GameFramework::Views::UIView& pauseView) {
    if (!pauseViewCommand) return;
    Sound::toggleMusic(pauseViewCommand->gameModel.gameSettings, gameSettingsStoreManager);
    pauseView.refreshPresentation(freshData(), shared_from_this());
}

} // namespace RolvexGame::CommandHandlers
