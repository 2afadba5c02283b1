#pragma once

#include <string>

#include "game/model/game_settings.h"

namespace engine {
class World;
}

namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}

namespace RolvexGame::Flow {

// "Level" + decimal level + "Scene": Level1Scene to Level30Scene.
std::string levelSceneName(int level);
// The level after `level`: after the last comes the first.
int nextLevel(int level);
// Whether a level number names one of the level scenes.
bool isLevelNumber(int level);

// Starts the asynchronous load of `gameSettings.level`'s scene. A level outside the thirty (a
// tampered save) plays level 1; a level whose scene cannot be loaded is passed over for the next
// one that can, so a broken or missing file never leaves the player on an empty screen. Either
// way the level it settles on is saved, and the display level and the coins stay as they are.
// Returns false, logged, when no level scene loads at all.
bool startLevelLoad(engine::World& world, GameSettingsStore::GameSettingsStoreManager& gameSettingsStoreManager,
                    Model::GameSettings& gameSettings);

} // namespace RolvexGame::Flow
