/*
 * Loads the player's record from the settings store, moves it to sound values and writes it back
 * when a stored text differs from the sound one. Typed reads fill the fields, the repair corrects
 * them, and the table of persisted keys then renders each field as text to compare with what the
 * store holds. The typed reads, the typed saves and the table have to agree on key and text form,
 * so a new field needs a line in each.
 */
#include "game/model/game_settings_store_manager.h"

#include "framework/helpers/helper.h"
#include "framework/settings/default_settings_store_manager.h"
#include "game/model/game_constants.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace RolvexGame::GameSettingsStore {

using GameFramework::SettingsStore::DefaultSettingsStoreManager;
using Model::GameSettings;
using Model::PlayerBallEnum;

namespace {

// Compared with the stored text character by character, so the spelling has to match what saveBool
// writes; otherwise every load would count as a repair.
std::string boolText(bool value) { return value ? "True" : "False"; }

// Keeps the order of acquisition. Both the save and the table's text go through here, so they see
// the same numbers.
std::vector<int> ownedValues(const GameSettings& settings) {
    std::vector<int> owned;
    owned.reserve(settings.ownedItems.size());
    for (PlayerBallEnum item : settings.ownedItems) owned.push_back(static_cast<int>(item));
    return owned;
}

// A text that does not parse as its form was logged by the settings store as it fell back.
bool parses(GameSettingsStoreManager::Form form, std::string_view text) {
    switch (form) {
    case GameSettingsStoreManager::Form::Int: return DefaultSettingsStoreManager::parseInt(text).has_value();
    case GameSettingsStoreManager::Form::Bool: return DefaultSettingsStoreManager::parseBool(text).has_value();
    case GameSettingsStoreManager::Form::IntList: return DefaultSettingsStoreManager::parseIntList(text).has_value();
    case GameSettingsStoreManager::Form::Text: return true;
    }
    return true;
}

} // namespace

const std::vector<GameSettingsStoreManager::PersistedKey>& GameSettingsStoreManager::persistedKeys() {
    // Built on the first call and kept for the whole run. The lambdas capture nothing and read the
    // settings passed to them, so one table serves any record.
    static const std::vector<PersistedKey> keys = {
        {GameConstants::PREFS_GAME_STATE_LEVEL_INT, Form::Int, [](const GameSettings& s) { return std::to_string(s.level); }},
        {GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, Form::Int,
         [](const GameSettings& s) { return std::to_string(s.levelDisplay); }},
        {GameConstants::PREFS_GAME_STATE_SCORE_INT, Form::Int, [](const GameSettings& s) { return std::to_string(s.score); }},
        {GameConstants::PREFS_CURRENT_PLEAYER_ITEM_INT, Form::Int,
         [](const GameSettings& s) { return std::to_string(static_cast<int>(s.currentItem)); }},
        {GameConstants::PREFS_OWNED_PLEAYER_ITEMS_LIST, Form::IntList,
         [](const GameSettings& s) { return DefaultSettingsStoreManager::intListToString(ownedValues(s)); }},
        {GameConstants::PREFS_ACCEPTED_GDPR_BOOL, Form::Bool, [](const GameSettings& s) { return boolText(s.acceptedGdpr); }},
        {GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, Form::Text, [](const GameSettings& s) { return s.acceptedGdprDate; }},
        {GameConstants::PREFS_SETTING_VIBRATE_BOOL, Form::Bool, [](const GameSettings& s) { return boolText(s.vibrate); }},
        {GameConstants::PREFS_SETTING_SOUND_BOOL, Form::Bool, [](const GameSettings& s) { return boolText(s.sound); }},
        {GameConstants::PREFS_SETTING_MUSIC_BOOL, Form::Bool, [](const GameSettings& s) { return boolText(s.music); }},
        {GameConstants::PREFS_APP_RATED_BOOL, Form::Bool, [](const GameSettings& s) { return boolText(s.rated); }},
    };
    return keys;
}

void GameSettingsStoreManager::repair(GameSettings& settings) {
    // Clamped before the display level, which uses it as its lower bound: level 45 with display
    // level 12 becomes 30 and 30.
    settings.level = std::clamp(settings.level, 1, GameConstants::NUMBER_OF_LEVELS);
    settings.levelDisplay = std::max(settings.levelDisplay, settings.level);
    settings.score = std::max(settings.score, 0);
    std::vector<PlayerBallEnum> owned;
    // The football goes in front only when it is missing; when it is owned already, it keeps its
    // place in the list.
    if (std::find(settings.ownedItems.begin(), settings.ownedItems.end(), PlayerBallEnum::Football) ==
        settings.ownedItems.end())
        owned.push_back(PlayerBallEnum::Football);
    // Unknown values are dropped and the first of any duplicates stays, so the order of
    // acquisition survives.
    for (PlayerBallEnum item : settings.ownedItems)
        if (Model::isPlayerBall(static_cast<int>(item)) && std::find(owned.begin(), owned.end(), item) == owned.end())
            owned.push_back(item);
    settings.ownedItems = std::move(owned);
    // Checked against the repaired list, so a ball that was just dropped as unknown cannot stay
    // equipped.
    if (std::find(settings.ownedItems.begin(), settings.ownedItems.end(), settings.currentItem) == settings.ownedItems.end())
        settings.currentItem = PlayerBallEnum::Football;
}

// Keeps a reference to the store, which therefore has to outlive this object.
GameSettingsStoreManager::GameSettingsStoreManager(
    GameFramework::SettingsStore::SettingsStoreManager& settingsStoreManager)
    : settingsStoreManager(settingsStoreManager) {}

Model::GameSettings& GameSettingsStoreManager::readGameSettings(Model::GameSettings& gameSettings) {
    const auto& store = settingsStoreManager;
    gameSettings.level = store.getInt(GameConstants::PREFS_GAME_STATE_LEVEL_INT, 1);
    gameSettings.levelDisplay = store.getInt(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, 1);
    gameSettings.score = store.getInt(GameConstants::PREFS_GAME_STATE_SCORE_INT, 0);
    // The cast accepts any stored number; repair() later replaces one that is not an owned ball.
    gameSettings.currentItem = static_cast<PlayerBallEnum>(
        store.getInt(GameConstants::PREFS_CURRENT_PLEAYER_ITEM_INT, static_cast<int>(PlayerBallEnum::Football)));
    const std::vector<int> owned = store.getIntList(GameConstants::PREFS_OWNED_PLEAYER_ITEMS_LIST,
                                                    {static_cast<int>(PlayerBallEnum::Football)});
    // The record is filled in place, so balls left from an earlier read have to go first.
    gameSettings.ownedItems.clear();
    for (int item : owned) gameSettings.ownedItems.push_back(static_cast<PlayerBallEnum>(item));
    gameSettings.acceptedGdpr = store.getBool(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, false);
    gameSettings.acceptedGdprDate = store.getString(GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, "");
    // A first run starts with vibration on, although the field's own initial value is false.
    gameSettings.vibrate = store.getBool(GameConstants::PREFS_SETTING_VIBRATE_BOOL, true);
    gameSettings.sound = store.getBool(GameConstants::PREFS_SETTING_SOUND_BOOL, true);
    gameSettings.music = store.getBool(GameConstants::PREFS_SETTING_MUSIC_BOOL, true);
    gameSettings.rated = store.getBool(GameConstants::PREFS_APP_RATED_BOOL, false);

    // Has to precede the loop, which takes the repaired fields as the sound texts. A stored level
    // of "45" is clamped to 30, so "45" is compared with "30", logged and replaced.
    repair(gameSettings);
    bool repaired = false;
    for (const PersistedKey& persisted : persistedKeys()) {
        // An empty text reads as absent (the date's empty text is its own value): nothing to repair.
        const std::string stored = store.getString(persisted.key, "");
        const std::string sound = persisted.text(gameSettings);
        if (stored.empty() || stored == sound) continue;
        // Set before the parse check, so a text that did not parse is overwritten too, just
        // without a second log line here.
        repaired = true;
        if (parses(persisted.form, stored))
            Helper::Log(fmt::format("Settings: key \"{}\" held {:?}; repaired to \"{}\"", persisted.key,
                                    stored.substr(0, 64), sound));
    }
    // Saved once, after the loop: a save inside it would rewrite the whole record and hide the
    // mismatches of later keys from the log.
    if (repaired) saveGameSettings(gameSettings);
    return gameSettings;
}

void GameSettingsStoreManager::saveGameSettings(const Model::GameSettings& gameSettings) {
    auto& store = settingsStoreManager;
    store.saveInt(GameConstants::PREFS_GAME_STATE_LEVEL_INT, gameSettings.level);
    store.saveInt(GameConstants::PREFS_GAME_STATE_LEVEL_DISPLAY_INT, gameSettings.levelDisplay);
    store.saveInt(GameConstants::PREFS_GAME_STATE_SCORE_INT, gameSettings.score);
    store.saveInt(GameConstants::PREFS_CURRENT_PLEAYER_ITEM_INT, static_cast<int>(gameSettings.currentItem));
    store.saveIntList(GameConstants::PREFS_OWNED_PLEAYER_ITEMS_LIST, ownedValues(gameSettings));
    store.saveBool(GameConstants::PREFS_ACCEPTED_GDPR_BOOL, gameSettings.acceptedGdpr);
    store.saveString(GameConstants::PREFS_ACCEPTED_GDPR_DATE_STRING, gameSettings.acceptedGdprDate);
    store.saveBool(GameConstants::PREFS_SETTING_VIBRATE_BOOL, gameSettings.vibrate);
    store.saveBool(GameConstants::PREFS_SETTING_SOUND_BOOL, gameSettings.sound);
    store.saveBool(GameConstants::PREFS_SETTING_MUSIC_BOOL, gameSettings.music);
    store.saveBool(GameConstants::PREFS_APP_RATED_BOOL, gameSettings.rated);
}

} // namespace RolvexGame::GameSettingsStore
