#pragma once

#include "framework/settings/settings_store_manager.h"
#include "game/model/game_settings.h"

namespace RolvexGame::GameSettingsStore {

// Moves the persisted fields of GameSettings to and from the settings store. The nine keys, their
// text forms and defaults are the saved-game format of every installed version.
class GameSettingsStoreManager {
public:
    explicit GameSettingsStoreManager(GameFramework::SettingsStore::SettingsStoreManager& settingsStoreManager);

    // Fills every persisted field in place; absent keys give a first run's values.
    Model::GameSettings& readGameSettings(Model::GameSettings& gameSettings) const;
    // Writes the whole record, whatever changed, so that it is always stored complete.
    void saveGameSettings(const Model::GameSettings& gameSettings);

private:
    GameFramework::SettingsStore::SettingsStoreManager& settingsStoreManager;
};

} // namespace RolvexGame::GameSettingsStore
