/*
 * Runs the rating prompt as a command that stays open until the player answers. The execute method
 * either finishes the command at once or keeps it in rateViewCommand and opens the view with this
 * handler as its callback. Both button methods then end in finish, which closes the view and
 * completes the command. While rateViewCommand is set, an answer is still awaited.
 */
#include "game/screens/rate/rate_view_command_handler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/application.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/rate/rate_view_command.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Views::openViewDelayed;
using Screens::RateViewData;
using Screens::RateViewScript;

RateViewCommandHandler::RateViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                               GameFramework::Views::UIViewsManager& uiViewsManager,
                                               engine::Application& application)
    : uiViewsManager(uiViewsManager), gameSettingsStoreManager(gameSettingsStoreManager), application(application) {}

bool RateViewCommandHandler::isDue(const Model::GameSettings& settings) {
    // The internal level: it starts over after 30, so the prompt comes again each round until rated.
    return !settings.rated && std::ranges::find(GameConstants::RATE_AFTER_LEVELS, settings.level) !=
                                  GameConstants::RATE_AFTER_LEVELS.end();
}

void RateViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    rateViewCommand = std::dynamic_pointer_cast<Commands::RateViewCommand>(command);
    if (!rateViewCommand) throw std::invalid_argument("RateViewCommandHandler runs RateViewCommand only");
    Model::GameModel& model = rateViewCommand->gameModel;
    if (!isDue(model.gameSettings)) {
        // Moved out first, so the member is already empty if commandFinished leads back into this
        // handler.
        auto done = std::move(rateViewCommand);
        done->commandFinished();
        return;
    }
    // The handler must already be owned by a shared_ptr here, or shared_from_this throws
    // std::bad_weak_ptr.
    openViewDelayed<RateViewScript>(uiViewsManager, GameConstants::RATE_VIEW, std::make_shared<RateViewData>(model),
                                    shared_from_this(), GameConstants::RATE_OPEN_WAIT_TIME);
}

void RateViewCommandHandler::onRateButtonClick() {
    // A second tap after the prompt was answered finds no command and does nothing.
    if (!rateViewCommand) return;
    // Stored before the store opens: a player who never comes back is not asked again.
    Model::GameSettings& settings = rateViewCommand->gameModel.gameSettings;
    settings.rated = true;
    gameSettingsStoreManager.saveGameSettings(settings);
    application.openURL(GameConstants::RATE_LINK_GOOGLE_PLAY);
    finish();
}

void RateViewCommandHandler::onRateLaterButtonClick() {
    if (rateViewCommand) finish();
}

void RateViewCommandHandler::finish() {
    uiViewsManager.closeView(GameConstants::RATE_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    // Emptying the member makes later taps harmless, while the local keeps the command alive
    // through the call. Callers check rateViewCommand beforehand, since it is used unchecked here.
    auto done = std::move(rateViewCommand);
    done->commandFinished();
}

} // namespace RolvexGame::CommandHandlers
