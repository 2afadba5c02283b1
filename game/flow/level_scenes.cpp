/*
 * Maps level numbers to scene names and starts loading the saved level's scene. startLevelLoad
 * first brings the number into range, then steps through nextLevel until a scene loads, writing
 * back and saving the level it settles on if that differs.
 */
#include "game/flow/level_scenes.h"
#include "game/model/saturating.h"

#include "engine/scene/world.h"
#include "framework/helpers/helper.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"

namespace RolvexGame::Flow {

std::string levelSceneName(int level) { return "Level" + std::to_string(level) + "Scene"; }

// With thirty levels, 29 gives 30 and 30 gives 1.
int nextLevel(int level) { return level + 1 > GameConstants::NUMBER_OF_LEVELS ? 1 : level + 1; }

bool isLevelNumber(int level) { return level >= 1 && level <= GameConstants::NUMBER_OF_LEVELS; }

bool startLevelLoad(engine::World& world, GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                    Model::GameSettings& gameSettings) {
    if (!isLevelNumber(gameSettings.level)) {
        Helper::Log("The saved level " + std::to_string(gameSettings.level) + " is not one of the " +
                    std::to_string(GameConstants::NUMBER_OF_LEVELS) + " levels; playing level 1");
        // The loop below relies on this: starting from a number in range, nextLevel visits each
        // level once in NUMBER_OF_LEVELS steps.
        gameSettings.level = 1;
        gameSettingsStoreManager.saveGameSettings(gameSettings);
    }
    const int wanted = gameSettings.level;
    int level = wanted;
    // World::loadScene logs why a scene cannot be loaded.
    for (int tried = 0; tried < GameConstants::NUMBER_OF_LEVELS; ++tried, level = nextLevel(level)) {
        if (!world.loadScene(levelSceneName(level))) continue;
        if (level != wanted) {
            Helper::Log("Level " + std::to_string(wanted) + " cannot be loaded; going on with level " +
                        std::to_string(level));
            // If 29 and 30 fail and 1 loads, tried is 2: level becomes 1 and levelDisplay rises by
            // 2.
            gameSettings.level = level;
            // Every level passed over counts, so the number shown stays in step with the scene.
            gameSettings.levelDisplay = Model::saturatingAdd(gameSettings.levelDisplay, tried);
            gameSettingsStoreManager.saveGameSettings(gameSettings);
        }
        return true;
    }
    Helper::Log("No level scene can be loaded");
    return false;
}

} // namespace RolvexGame::Flow
