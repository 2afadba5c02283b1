/*
 * Takes a finished level from its reward screen to the stored payment. The handler passes itself
 * as callback to the screen, the ads and the coin effect, so a shared_ptr has to hold it before
 * execute runs. A claim, plain or after a video, leads to claimCoins, which pays, saves and starts
 * the coins; their landing leads to finish, which closes the views and ends the command. The
 * stored command and the paid flag decide which of these calls still count.
 */
#include "game/screens/completed/level_completed_view_command_handler.h"

#include <stdexcept>

#include "framework/helpers/helper.h"
#include "framework/views/ui_views_manager.h"
#include "game/model/coins.h"
#include "game/model/game_constants.h"
#include "game/sound/game_sounds.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/completed/level_completed_view_command.h"
#include "game/screens/score/score_view_script.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Views::getView;
using GameFramework::Views::openViewDelayed;
using Model::UserOption;
using Screens::LevelCompletedViewData;
using Screens::LevelCompletedViewScript;
using Screens::ScoreView;
using Screens::ScoreViewData;
using Screens::ScoreViewScript;

LevelCompletedViewCommandHandler::LevelCompletedViewCommandHandler(
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
    GameFramework::Views::UIViewsManager& uiViewsManager, Services::AdsManager& adsManager,
    Screens::CoinsRewardEffectManager& coinsRewardEffectManager)
    : gameSettingsStoreManager(gameSettingsStoreManager), uiViewsManager(uiViewsManager), adsManager(adsManager),
      coinsRewardEffectManager(coinsRewardEffectManager) {}

// A null command or one of another kind fails the cast and throws before any view is touched. The
// paid flag is not reset here, so one handler object pays for one command at most.
void LevelCompletedViewCommandHandler::execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) {
    levelCompletedViewCommand = std::dynamic_pointer_cast<Commands::LevelCompletedViewCommand>(command);
    if (!levelCompletedViewCommand)
        throw std::invalid_argument("LevelCompletedViewCommandHandler runs LevelCompletedViewCommand only");
    Model::GameModel& model = levelCompletedViewCommand->gameModel;
    // The two openings and the closing below share one wait, so the progress view gives way as the
    // new views appear.
    openViewDelayed<LevelCompletedViewScript>(uiViewsManager, GameConstants::LEVEL_COMPLETED_VIEW,
                                              std::make_shared<LevelCompletedViewData>(model, &adsManager), shared_from_this(),
                                              GameConstants::LEVEL_COMPLETED_OPEN_WAIT_TIME);
    openViewDelayed<ScoreViewScript>(uiViewsManager, GameConstants::SCORE_VIEW, std::make_shared<ScoreViewData>(model),
                                     nullptr, GameConstants::LEVEL_COMPLETED_OPEN_WAIT_TIME,
                                     GameConstants::SCORE_VIEW_SORTING_LAYER);
    uiViewsManager.closeViewDelayed(GameConstants::LEVEL_PROGRESS_VIEW, GameConstants::LEVEL_COMPLETED_OPEN_WAIT_TIME,
                                    GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
}

void LevelCompletedViewCommandHandler::onClaimClick() {
    // There is no command before execute and none after finish, so presses at those times are
    // dropped.
    if (!levelCompletedViewCommand || paid) return;
    levelCompletedViewCommand->gameModel.userOption = UserOption::Claim;
    claimCoins(levelCompletedViewCommand->gameModel.getLevelReward());
}

void LevelCompletedViewCommandHandler::onClaimMultiplierClick() {
    if (!levelCompletedViewCommand || paid) return;
    levelCompletedViewCommand->gameModel.userOption = UserOption::ClaimMultiplier;
    // Nothing is paid on the press and paid stays false, so the plain claim still counts until the
    // video reports its completion.
    adsManager.showRewardedVideo(shared_from_this());
}

void LevelCompletedViewCommandHandler::handleRewardedVideoComplete() {
    if (!levelCompletedViewCommand || paid) return;
    // Comes after the guard, so a video that ends after a plain claim plays no reward sound
    // either.
    Sound::audioPlay(Sound::REWARD_X5);
    // The fraction is dropped before multiplying: the five-fold of exactly what the screen shows.
    claimCoins(levelCompletedViewCommand->gameModel.getLevelReward() * GameConstants::LEVEL_SCORE_REWARD_MULTIPLIER);
}

void LevelCompletedViewCommandHandler::claimCoins(int coinsReward) {
    // Set before any call leaves this handler, so a claim that comes back in during the payment is
    // refused.
    paid = true;
    // The video's reward arrives without a press on the screen: it learns of the claim here.
    if (auto* view = getView<Screens::LevelCompletedView>(uiViewsManager, GameConstants::LEVEL_COMPLETED_VIEW))
        view->closeClaims();
    Model::GameSettings& settings = levelCompletedViewCommand->gameModel.gameSettings;
    ScoreView* scoreView = getView<ScoreView>(uiViewsManager, GameConstants::SCORE_VIEW);
    if (scoreView) {
        // The counter lies on the screens' plane and the coins fly on another, so its position is
        // projected before it becomes their target.
        engine::Vec3 target = coinsRewardEffectManager.onEffectPlane(scoreView->getScorePosition());
        // The effect may show fewer coins than are paid; the counter and the stored score get the
        // full coinsReward.
        coinsRewardEffectManager.startCoinsRewardEffect(GameConstants::COINS_REWARD_EFFECT_POSITION, target,
                                                        coinsReward, shared_from_this());
        // Counts from the score before this payment: it reads the score before it changes below.
        scoreView->startScoreAnimationDelayed(GameConstants::SCORE_ANIMATION_WAIT,
                                              GameConstants::SCORE_ANIMATION_DURATION, coinsReward);
    }
    // Stored before any coin lands: leaving the game during the flight keeps the reward.
    Model::changeCoins(settings, coinsReward, "for the level");
    gameSettingsStoreManager.saveGameSettings(settings);
    if (!scoreView) {
        // No counter to fly to (its template is missing): paid all the same, and the level goes on.
        Helper::Log("Level completed: no score counter to fly the coins to; " + std::to_string(coinsReward) +
                    " coins paid without the effect");
        // No effect was started, so no completion will come; without this call the command would
        // stay open.
        finish();
    }
}

void LevelCompletedViewCommandHandler::onCoinsRewardEffectComplete() {
    // A completion that arrives after finish finds no command and does nothing.
    if (levelCompletedViewCommand) finish();
}

void LevelCompletedViewCommandHandler::finish() {
    uiViewsManager.closeView(GameConstants::LEVEL_COMPLETED_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    uiViewsManager.closeView(GameConstants::SCORE_VIEW, GameConstants::VIEW_CLOSE_ANIMATION_LENGTH);
    // Moved out first, so the member is already empty if commandFinished leads back into this
    // handler, while the local keeps the command alive through the call.
    auto done = std::move(levelCompletedViewCommand);
    done->commandFinished();
}

} // namespace RolvexGame::CommandHandlers
