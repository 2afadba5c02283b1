/*
 * Answers the home screen's presses by acting on the game model. execute stores the command and
 * opens the home and score views; most callbacks reach the model through that command, so execute
 * has to come first, and the command stays stored afterwards. onPlayClick swaps these views for
 * the progress view and starts play, while the three toggles change a setting and present the view
 * again. Consent and the shop are started as commands on the shared commands manager.
 */
#include "game/screens/home/home_view_command_handler.h"

#include <stdexcept>
#include <string>

#include "engine/app/application.h"
#include "framework/helpers/helper.h"
#include "framework/helpers/vibrations_manager.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/screens/home/home_view_command.h"
#include "game/screens/progress/level_progress_view_script.h"
#include "game/screens/score/score_view_script.h"
#include "game/shop/shop_view_command.h"
#include "game/sound/game_sounds.h"
#include "game/world/player/player_manager.h"
#include "services/analytics_manager.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Views::openView;
using GameFramework::Views::openViewDelayed;
using Model::LevelState;
using namespace Screens;

HomeViewCommandHandler::HomeViewCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                               GameFramework::Views::UIViewsManager& uiViewsManager,
                                               PlayerManager& playerManager,
                                               Services::AnalyticsManager& analyticsManager,
                                               GameFramework::CommandsManager::CommandsManager& commandsManager,
                                               engine::Application& application)
    : gameSettingsStoreManager(gameSettingsStoreManager), uiViewsManager(uiViewsManager), playerManager(playerManager),
      analyticsManager(analyticsManager), commandsManager(commandsManager), application(application) {}

// Needs a stored command, since both arguments are read through it. The opening and the redraws
// after a toggle all build their data here, so they show the same model and shop items.
std::shared_ptr<HomeViewData> HomeViewCommandHandler::freshData() const {
    return std::make_shared<HomeViewData>(homeViewCommand->gameModel, homeViewCommand->shopItemsManager);
}

void HomeViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    homeViewCommand = std::dynamic_pointer_cast<Commands::HomeViewCommand>(command);
    if (!homeViewCommand) throw std::invalid_argument("HomeViewCommandHandler runs HomeViewCommand only");
    // Each level opens on the calm loop, at its full volume again after the last goal.
    Sound::musicDuck(false);
    Sound::musicPlay(Sound::MUSIC_HOME);
    openViewDelayed<HomeViewScript>(uiViewsManager, GameConstants::HOME_VIEW, freshData(), shared_from_this(),
                                    GameConstants::HOME_VIEW_OPEN_WAIT_TIME);
    // Unlike the home view, the score view is opened without a delay, and it gets no callback
    // because this handler expects nothing back from it.
    openView<ScoreViewScript>(uiViewsManager, GameConstants::SCORE_VIEW,
                              std::make_shared<ScoreViewData>(homeViewCommand->gameModel), nullptr,
                              GameConstants::SCORE_VIEW_SORTING_LAYER);
}

void HomeViewCommandHandler::onPlayClick() {
    Helper::Log(application.companyName() + " " + application.productName());
    Helper::Log("Start Level!");
    Model::GameModel& model = homeViewCommand->gameModel;
    // Presses after the level has started, failed or been completed do nothing.
    if (model.levelState != LevelState::LevelLoaded) return;
    // Both views that execute opened are closed here, since the home command never finishes and so
    // nothing that waits for its end could do it.
    uiViewsManager.closeView(GameConstants::HOME_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    uiViewsManager.closeView(GameConstants::SCORE_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    openView<LevelProgressViewScript>(uiViewsManager, GameConstants::LEVEL_PROGRESS_VIEW,
                                      std::make_shared<LevelProgressViewData>(model), nullptr);
    playerManager.onLevelStart();
    // From here on the check above turns further presses away, which matters because the home view
    // takes the length of its closing animation to go. onLevelStart runs before this, while the
    // state is still LevelLoaded.
    model.levelState = LevelState::LevelPlaying;
    Sound::musicPlay(Sound::MUSIC_PLAY);
    analyticsManager.logLevelStartEvent(GameConstants::ANALYTICS_LEVEL_START_EVENT,
                                        std::to_string(model.gameSettings.levelDisplay));
}

void HomeViewCommandHandler::onVibrateClick(GameFramework::Views::UIView& homeView) {
    Model::GameSettings& settings = homeViewCommand->gameModel.gameSettings;
    // The flag is flipped in the model first, and that same value then goes to the store and to
    // VibrationsManager, so the three agree and the change takes effect at once.
    settings.vibrate = !settings.vibrate;
    gameSettingsStoreManager.saveGameSettings(settings);
    GameFramework::Vibrations::VibrationsManager::setVibrations(settings.vibrate);
    // Redraws the whole screen: the vibration image and the shop's mark.
    homeView.refreshPresentation(freshData(), shared_from_this());
}

void HomeViewCommandHandler::onSoundClick(GameFramework::Views::UIView& homeView) {
    // toggleSound receives both the settings and their store, so nothing is flipped or saved here,
    // unlike in onVibrateClick; only the redraw is left to do.
    Sound::toggleSound(homeViewCommand->gameModel.gameSettings, gameSettingsStoreManager);
    homeView.refreshPresentation(freshData(), shared_from_this());
}

void HomeViewCommandHandler::onMusicClick(GameFramework::Views::UIView& homeView) {
    Sound::toggleMusic(homeViewCommand->gameModel.gameSettings, gameSettingsStoreManager);
    homeView.refreshPresentation(freshData(), shared_from_this());
}

void HomeViewCommandHandler::onInstagramClick() { application.openURL(GameConstants::MARDUN_APPS_INSTAGRAM_URL); }

void HomeViewCommandHandler::onTikTokClick() { application.openURL(GameConstants::MARDUN_APPS_TIKTOK_URL); }

void HomeViewCommandHandler::onGDPRClick() {
    // The new command shares this game model, and its handler withdraws the stored consent as soon
    // as it runs. Opening the consent screen therefore already changes the settings, and only
    // accepting restores them.
    commandsManager.execute({std::make_shared<Commands::GdprViewCommand>(homeViewCommand->gameModel)});
}

void HomeViewCommandHandler::onShopClick() {
    // The shop works on the same model and on the shop items pointer that came with the home
    // command, passed on as it is.
    commandsManager.execute(
        {std::make_shared<Commands::ShopViewCommand>(homeViewCommand->gameModel, homeViewCommand->shopItemsManager)});
    // Logged once the shop command has been handed over; it records the press on the button and
    // says nothing about a purchase.
    analyticsManager.logButtonClickShopEvent();
}

} // namespace RolvexGame::CommandHandlers
