#include "game/model/game_settings_store_manager.h"

#include "game/model/game_constants.h"

#include <vector>

namespace RolvexGame::GameSettingsStore {

using Model::PlayerBallEnum;

GameSettingsStoreManager::GameSettingsStoreManager(
    GameFramework::SettingsStore::SettingsStoreManager& settingsStoreManager)
    : settingsStoreManager(settingsStoreManager) {}

Model::GameSettings& GameSettingsStoreManager::readGameSettings(Model::GameSettings& gameSettings) const {
    const auto& store = settingsStoreManager;
    gameSettings.level = store.getInt(GameConstants::PREFS_GAME_STATE_LEVEL_INT, 1);
    gameSettings.levelDisplay = store.getInt(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, 1);
    gameSettings.score = store.getInt(GameConstants::PREFS_GAME_STATE_SCORE_INT, 0);
    gameSettings.currentItem = static_cast<PlayerBallEnum>(
        store.getInt(GameConstants::PREFS_CURRENT_PLEAYER_ITEM_INT, static_cast<int>(PlayerBallEnum::Football)));
    const std::vector<int> owned = store.getIntList(GameConstants::PREFS_OWNED_PLEAYER_ITEMS_LIST,
                                                    {static_cast<int>(PlayerBallEnum::Football)});
    gameSettings.ownedItems.clear();
    for (int item : owned) gameSettings.ownedItems.push_back(static_cast<PlayerBallEnum>(item));
    gameSettings.acceptedGdpr = store.getBool(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, false);
    gameSettings.acceptedGdprDate = store.getString(GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, "");
    gameSettings.vibrate = store.getBool(GameConstants::PREFS_SETTING_VIBRATE_BOOL, true);
    gameSettings.sound = store.getBool(GameConstants::PREFS_SETTING_SOUND_BOOL, true);
    gameSettings.music = store.getBool(GameConstants::PREFS_SETTING_MUSIC_BOOL, true);
    gameSettings.rated = store.getBool(GameConstants::PREFS_APP_RATED_BOOL, false);
    return gameSettings;
}

void GameSettingsStoreManager::saveGameSettings(const Model::GameSettings& gameSettings) {
    auto& store = settingsStoreManager;
    store.saveInt(GameConstants::PREFS_GAME_STATE_LEVEL_INT, gameSettings.level);
    store.saveInt(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, gameSettings.levelDisplay);
    store.saveInt(GameConstants::PREFS_GAME_STATE_SCORE_INT, gameSettings.score);
    store.saveInt(GameConstants::PREFS_CURRENT_PLEAYER_ITEM_INT, static_cast<int>(gameSettings.currentItem));
    std::vector<int> owned;
    owned.reserve(gameSettings.ownedItems.size());
    for (PlayerBallEnum item : gameSettings.ownedItems) owned.push_back(static_cast<int>(item));
    store.saveIntList(GameConstants::PREFS_OWNED_PLEAYER_ITEMS_LIST, owned);
    store.saveBool(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, gameSettings.acceptedGdpr);
    store.saveString(GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, gameSettings.acceptedGdprDate);
    store.saveBool(GameConstants::PREFS_SETTING_VIBRATE_BOOL, gameSettings.vibrate);
    store.saveBool(GameConstants::PREFS_SETTING_SOUND_BOOL, gameSettings.sound);
    store.saveBool(GameConstants::PREFS_SETTING_MUSIC_BOOL, gameSettings.music);
    store.saveBool(GameConstants::PREFS_APP_RATED_BOOL, gameSettings.rated);
}

} // namespace RolvexGame::GameSettingsStore
