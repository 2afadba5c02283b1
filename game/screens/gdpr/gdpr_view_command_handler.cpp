/*
 * Keeps the stored consent in step with the consent screen. execute clears the consent and saves
 * that before opening the view; onGdprAcceptClick sets it again with a date, saves, closes the
 * view and finishes the command. The two link callbacks only open pages and leave settings and
 * command as they are, so the player can still accept afterwards.
 */
#include "game/screens/gdpr/gdpr_view_command_handler.h"

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/app/long_date.h"
#include "framework/views/ui_views_manager.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/gdpr/gdpr_view_command.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Views::openView;
using Screens::GdprViewData;
using Screens::GdprViewScript;

GdprViewCommandHandler::GdprViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                               GameFramework::Views::UIViewsManager& uiViewsManager,
                                               engine::Application& application, Clock now)
    : gameSettingsStoreManager(gameSettingsStoreManager), uiViewsManager(uiViewsManager), application(application),
      now(std::move(now)) {}

void GdprViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    gdprViewCommand = std::dynamic_pointer_cast<Commands::GdprViewCommand>(command);
    if (!gdprViewCommand) throw std::invalid_argument("GdprViewCommandHandler runs GdprViewCommand only");
    // Withdrawn until accepted again, and stored so: leaving the game now asks again next start.
    Model::GameSettings& settings = gdprViewCommand->gameModel.gameSettings;
    // The settings are a reference into the game model, so the model and the store change
    // together. The date is cleared with the flag so that no withdrawn consent keeps an old date.
    settings.acceptedGdpr = false;
    settings.acceptedGdprDate.clear();
    gameSettingsStoreManager.saveGameSettings(settings);
    openView<GdprViewScript>(uiViewsManager, GameConstants::GDPR_VIEW, std::make_shared<GdprViewData>(),
                             shared_from_this(), GameConstants::GDPR_VIEW_SORTING_LAYER);
}

void GdprViewCommandHandler::onGdprAcceptClick() {
    // A second press while the screen closes finds the command done already.
    if (!gdprViewCommand) return;
    Model::GameSettings& settings = gdprViewCommand->gameModel.gameSettings;
    settings.acceptedGdpr = true;
    // What is stored is text made for the locale in force at acceptance, not a time that could be
    // formatted anew after a language change.
    settings.acceptedGdprDate =
        engine::fullDateUtc(now(), Localization::LanguageManager::getInstance().getLocale());
    // Saved before the command finishes, so whatever follows it finds the consent already stored.
    gameSettingsStoreManager.saveGameSettings(settings);
    uiViewsManager.closeView(GameConstants::GDPR_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    // Empties the member before commandFinished runs, which is what the check at the top relies
    // on; the local keeps the command alive until the call returns.
    auto command = std::move(gdprViewCommand);
    command->commandFinished();
}

void GdprViewCommandHandler::onTermsClick() { application.openURL(GameConstants::MARDUN_APPS_TERMS_URL); }

void GdprViewCommandHandler::onPrivacyClick() { application.openURL(GameConstants::MARDUN_APPS_PRIVACY_URL); }

} // namespace RolvexGame::CommandHandlers
