#pragma once

#include "framework/settings/settings_store_manager.h"
#include "game/model/game_settings.h"

#include <functional>
#include <string>
#include <string_view>

namespace RolvexGame::GameSettingsStore {

// Moves the persisted fields of GameSettings to and from the settings store. The nine keys, their
// text forms and defaults are the saved-game format of every installed version.
class GameSettingsStoreManager {
public:
    explicit GameSettingsStoreManager(GameFramework::SettingsStore::SettingsStoreManager& settingsStoreManager);

    // Fills every persisted field in place; absent keys give a first run's values. A stored value
    // that is not sound (edited by hand, or written in another form) is repaired to the nearest
    // sound value with one log line naming the key and both texts, and the repair is saved.
    Model::GameSettings& readGameSettings(Model::GameSettings& gameSettings);
    // Writes the whole record, whatever changed, so that it is always stored complete.
    void saveGameSettings(const Model::GameSettings& gameSettings);

    // The text forms of the stored record, in the order both operations visit the keys: what a
    // sound save holds under each key. A new persisted field adds its row here.
    enum class Form { Int, Bool, IntList, Text };
    struct PersistedKey {
        std::string_view key;
        Form form;
        std::function<std::string(const Model::GameSettings&)> text;
    };
    static const std::vector<PersistedKey>& persistedKeys();

    // Moves every field to its nearest sound value: a level of the cycle, a display level not
    // below it, no negative coins, owned balls that exist, each once, the football among them,
    // and an equipped ball that is owned.
    static void repair(Model::GameSettings& gameSettings);

private:
    GameFramework::SettingsStore::SettingsStoreManager& settingsStoreManager;
};

} // namespace RolvexGame::GameSettingsStore
