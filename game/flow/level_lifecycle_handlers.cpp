/*
 * Runs the three steps that end a level. The completed and failed handlers set levelState, let the
 * world react through the managers and log an analytics event; the load handler then reads what
 * they left in the model to choose between the next level, the same one and staying put.
 * levelCompleted in the settings is the link: the completed handler sets it and the load handler
 * clears it. Each execute() ends with commandFinished(), after its own effects.
 */
#include "game/flow/level_lifecycle_handlers.h"

#include <string>

#include "engine/scene/world.h"
#include "framework/helpers/helper.h"
#include "framework/helpers/vibrations_manager.h"
#include "game/flow/level_commands.h"
#include "game/flow/level_scenes.h"
#include "game/model/game_constants.h"
#include "game/model/saturating.h"
#include "game/sound/game_sounds.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/goal/goal_manager.h"
#include "game/world/player/player_manager.h"
#include "services/analytics_manager.h"

namespace RolvexGame::CommandHandlers {

using GameFramework::Vibrations::VibrationsManager;
using Model::LevelState;
using Model::UserOption;

LevelCompletedCommandHandler::LevelCompletedCommandHandler(
    GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager, PlayerManager& playerManager,
    GoalManager& goalManager, CameraManager& cameraManager, Services::AnalyticsManager& analyticsManager)
    : gameSettingsStoreManager(gameSettingsStoreManager), playerManager(playerManager), goalManager(goalManager),
      cameraManager(cameraManager), analyticsManager(analyticsManager) {}

void LevelCompletedCommandHandler::execute(std::shared_ptr<Command> command) {
    // The cast is unchecked, so this handler must be bound to LevelCompletedCommand alone.
    auto& levelCompletedCommand = static_cast<Commands::LevelCompletedCommand&>(*command);
    Model::GameModel& gameModel = levelCompletedCommand.gameModel;
    Helper::Log("Level Completed!");
    gameModel.levelState = LevelState::LevelCompleted;
    // Saved before the level advances: a game that ends now starts again at this level.
    gameModel.gameSettings.levelCompleted = true;
    gameSettingsStoreManager.saveGameSettings(gameModel.gameSettings);
    playerManager.onLevelCompleted();
    goalManager.onLevelCompleted();
    cameraManager.onLevelCompleted();
    VibrationsManager::triggerMediumImpact();
    Sound::musicDuck(true);
    Sound::audioPlay(Sound::FANFARE, 0.85f);
    // Reports the display number, which goes on counting when level wraps to 1. The load step has
    // not raised it yet, so it still belongs to the level just finished.
    analyticsManager.logLevelCompletedEvent(GameConstants::ANALYTICS_LEVEL_COMPLETED_EVENT,
                                            std::to_string(gameModel.gameSettings.levelDisplay));
    command->commandFinished();
}

LevelFailedCommandHandler::LevelFailedCommandHandler(PlayerManager& playerManager,
                                                     Services::AnalyticsManager& analyticsManager)
    : playerManager(playerManager), analyticsManager(analyticsManager) {}

void LevelFailedCommandHandler::execute(std::shared_ptr<Command> command) {
    // The member keeps the command alive after execute() returns, until the next failure replaces
    // it.
    levelFailedCommand = std::static_pointer_cast<Commands::LevelFailedCommand>(command);
    Model::GameModel& gameModel = levelFailedCommand->gameModel;
    Helper::Log("Level Failed!");
    gameModel.levelState = LevelState::LevelFailed;
    // The command may carry no obstacle; the ball's own failure below runs either way.
    if (levelFailedCommand->enemyScript) levelFailedCommand->enemyScript->handlePlayerDead();
    playerManager.onLevelFailed();
    VibrationsManager::triggerMediumImpact();
    Sound::audioPlay(Sound::BURST);
    analyticsManager.logLevelFailedEvent(GameConstants::ANALYTICS_LEVEL_FAILED_EVENT,
                                         std::to_string(gameModel.gameSettings.levelDisplay));
    command->commandFinished();
}

LevelLoadCommandHandler::LevelLoadCommandHandler(GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                                                 engine::World& world)
    : gameSettingsStoreManager(gameSettingsStoreManager), world(world) {}

int LevelLoadCommandHandler::getNextLevel(int currentLevel) { return Flow::nextLevel(currentLevel); }

void LevelLoadCommandHandler::execute(std::shared_ptr<Command> command) {
    auto& levelLoadCommand = static_cast<Commands::LevelLoadCommand&>(*command);
    Model::GameModel& gameModel = levelLoadCommand.gameModel;
    Model::GameSettings& gameSettings = gameModel.gameSettings;
    // Tested before userOption, so a marked completion advances whatever the option is. Finishing
    // level 30 with display number 30 gives level 1 and display 31, because only level wraps.
    if (gameSettings.levelCompleted) {
        gameSettings.levelCompleted = false;
        gameSettings.level = getNextLevel(gameSettings.level);
        gameSettings.levelDisplay = Model::saturatingAdd(gameSettings.levelDisplay, 1);
        // Saved before loading: startLevelLoad saves only when it changes the level itself, so a
        // plain advance would otherwise not be recorded.
        gameSettingsStoreManager.saveGameSettings(gameSettings);
        loadScene(gameSettings);
    } else if (gameModel.userOption != UserOption::Continue) {
        // A failure leaves level as it was, so this loads the same scene again.
        loadScene(gameSettings);
    }
    // After a continue the level simply goes on in this scene.
    command->commandFinished();
}

// Takes the settings by non-const reference because startLevelLoad may settle on another level and
// write it back.
void LevelLoadCommandHandler::loadScene(Model::GameSettings& gameSettings) {
    Flow::startLevelLoad(world, gameSettingsStoreManager, gameSettings);
}

} // namespace RolvexGame::CommandHandlers
