/*
 * Carries the failed screen from opening to one of two outcomes. execute keeps the command and
 * opens the view after a delay; from then on the button presses and the video's reward arrive as
 * callbacks and act only while waiting() holds. A restart closes the view and finishes at once,
 * whereas a continue only records the choice and asks for a video, leaving the rest to
 * handleRewardedVideoComplete. Both paths end in finish, which gives the command up and so turns
 * later callbacks into no-ops.
 */
#include "game/screens/failed/level_failed_view_command_handler.h"

#include <stdexcept>

#include "framework/helpers/helper.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/screens/failed/level_failed_view_command.h"
#include "game/sound/game_sounds.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/player/player_manager.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Views::openViewDelayed;
using Model::LevelState;
using Model::UserOption;
using Screens::LevelFailedViewData;
using Screens::LevelFailedViewScript;

LevelFailedViewCommandHandler::LevelFailedViewCommandHandler(
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
    GameFramework::Views::UIViewsManager& uiViewsManager, Services::AdsManager& adsManager,
    PlayerManager& playerManager)
    : gameSettingsStoreManager(gameSettingsStoreManager), uiViewsManager(uiViewsManager), adsManager(adsManager),
      playerManager(playerManager) {}

void LevelFailedViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    levelFailedViewCommand = std::dynamic_pointer_cast<Commands::LevelFailedViewCommand>(command);
    if (!levelFailedViewCommand)
        throw std::invalid_argument("LevelFailedViewCommandHandler runs LevelFailedViewCommand only");
    openViewDelayed<LevelFailedViewScript>(uiViewsManager, GameConstants::LEVEL_FAILED_VIEW,
                                           std::make_shared<LevelFailedViewData>(levelFailedViewCommand->gameModel, &adsManager),
                                           shared_from_this(), GameConstants::LEVEL_FAILED_OPEN_WAIT_TIME);
}

// False before execute, after finish has taken the command, and once the level has left
// LevelFailed. The pointer is tested first because the state is read through it.
bool LevelFailedViewCommandHandler::waiting() const {
    return levelFailedViewCommand && levelFailedViewCommand->gameModel.levelState == LevelState::LevelFailed;
}

void LevelFailedViewCommandHandler::onRestartLevelButtonClick() {
    Helper::Log("Restart Level!");
    if (!waiting()) return;
    levelFailedViewCommand->gameModel.userOption = UserOption::Restart;
    uiViewsManager.closeView(GameConstants::LEVEL_FAILED_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    finish();
}

void LevelFailedViewCommandHandler::onContinueLevelButtonClick() {
    Helper::Log("Continue Level Button Click!");
    if (!waiting()) return;
    // Recorded before the video is requested, since the reward counts only if it finds Continue
    // here. The view stays open meanwhile, so a restart can still overwrite the choice.
    levelFailedViewCommand->gameModel.userOption = UserOption::Continue;
    adsManager.showRewardedVideo(shared_from_this());
}

void LevelFailedViewCommandHandler::handleRewardedVideoComplete() {
    Helper::Log("Continue Rewarded!");
    // A reward after a restart (or a second one) finds the command done and the level reloading.
    if (!waiting() || levelFailedViewCommand->gameModel.userOption != UserOption::Continue) return;
    Sound::audioPlay(Sound::REWARD_PAID);
    uiViewsManager.closeView(GameConstants::LEVEL_FAILED_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    // The enemy may be null or already destroyed when the reward arrives; the level then continues
    // without this step.
    if (BaseEnemyScript* enemy = levelFailedViewCommand->enemyScript; enemy && !enemy->isDestroyed())
        enemy->disableEnemy();
    playerManager.onLevelContinue();
    levelFailedViewCommand->gameModel.levelState = LevelState::LevelPlaying;
    finish();
}

void LevelFailedViewCommandHandler::finish() {
    // Moving the pointer out empties the member before commandFinished runs, so code called from
    // there no longer finds this command waiting. The local keeps the command alive during the
    // call.
    auto done = std::move(levelFailedViewCommand);
    done->commandFinished();
}

} // namespace RolvexGame::CommandHandlers
