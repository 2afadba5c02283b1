#include "game/model/game_settings_store_manager.h"

#include "framework/settings/default_settings_store_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using GameFramework::SettingsStore::DefaultSettingsStoreManager;
using RolvexGame::GameSettingsStore::GameSettingsStoreManager;
using RolvexGame::Model::GameSettings;
using RolvexGame::Model::PlayerBallEnum;

namespace {

struct GameSettingsFixture : ::testing::Test {
    engine::MemoryPreferenceStore preferences;
    std::vector<std::string> logLines;
    DefaultSettingsStoreManager settingsStore{preferences, [this](std::string_view line) { logLines.emplace_back(line); }};
    GameSettingsStoreManager manager{settingsStore};

    GameSettings read() {
        GameSettings settings;
        manager.readGameSettings(settings);
        return settings;
    }
};

using GameSettingsStore = GameSettingsFixture;

TEST_F(GameSettingsStore, FreshInstallationReadsTheFirstRunAndWritesNothing) {
    GameSettings settings;
    EXPECT_EQ(&manager.readGameSettings(settings), &settings);
    EXPECT_EQ(settings.level, 1);
    EXPECT_EQ(settings.levelDisplay, 1);
    EXPECT_EQ(settings.score, 0);
    EXPECT_EQ(settings.currentItem, PlayerBallEnum::Football);
    EXPECT_EQ(settings.ownedItems, std::vector<PlayerBallEnum>{PlayerBallEnum::Football});
    EXPECT_FALSE(settings.acceptedGdpr);
    EXPECT_EQ(settings.acceptedGdprDate, "");
    EXPECT_TRUE(settings.vibrate);
    EXPECT_TRUE(settings.sound);
    EXPECT_TRUE(settings.music);
    EXPECT_FALSE(settings.rated);
    EXPECT_FALSE(preferences.hasKey("level"));
}

TEST_F(GameSettingsStore, SaveWritesAllNineKeysInTheirTextForms) {
    GameSettings settings = read();
    settings.level = 16;
    settings.levelDisplay = 46;
    settings.score = 2750;
    settings.currentItem = PlayerBallEnum::VoleyBall;
    settings.ownedItems = {PlayerBallEnum::Football, PlayerBallEnum::BeachBall, PlayerBallEnum::BasketBall,
                           PlayerBallEnum::VoleyBall};
    settings.acceptedGdpr = true;
    settings.acceptedGdprDate = "Wednesday, December 23, 2026";
    settings.vibrate = false;
    settings.sound = false;
    settings.music = true;
    settings.rated = true;
    settings.levelCompleted = true;
    manager.saveGameSettings(settings);

    const std::map<std::string, std::string> expected = {
        {"level", "16"},         {"level_display", "46"},
        {"score", "2750"},       {"current_player_item", "5"},
        {"owned_player_items", "0;1;2;5"}, {"accepted_gdpr", "True"},
        {"accepted_gdpr_date", "Wednesday, December 23, 2026"},
        {"vibrate", "False"},    {"rate_app_rated", "True"},
        {"sound", "False"},      {"music", "True"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(preferences.getString(key), text) << key;

    const GameSettings back = read();
    EXPECT_EQ(back.level, 16);
    EXPECT_EQ(back.levelDisplay, 46);
    EXPECT_EQ(back.score, 2750);
    EXPECT_EQ(back.currentItem, PlayerBallEnum::VoleyBall);
    EXPECT_EQ(back.ownedItems, settings.ownedItems);
    EXPECT_TRUE(back.acceptedGdpr);
    EXPECT_EQ(back.acceptedGdprDate, settings.acceptedGdprDate);
    EXPECT_FALSE(back.vibrate);
    EXPECT_FALSE(back.sound);
    EXPECT_TRUE(back.music);
    EXPECT_TRUE(back.rated);
    EXPECT_FALSE(back.levelCompleted);
}

TEST_F(GameSettingsStore, NoBallOwnedSavesEmptyTextAndReadsTheFootballBack) {
    GameSettings settings = read();
    settings.ownedItems.clear();
    manager.saveGameSettings(settings);
    EXPECT_TRUE(preferences.hasKey("owned_player_items"));
    EXPECT_EQ(preferences.getString("owned_player_items"), "");
    EXPECT_EQ(read().ownedItems, std::vector<PlayerBallEnum>{PlayerBallEnum::Football});
}

TEST_F(GameSettingsStore, ReadReplacesTheOwnedListAndKeepsEmptyDate) {
    preferences.setString("owned_player_items", "3;0");
    preferences.setString("accepted_gdpr_date", "");
    GameSettings settings;
    settings.ownedItems = {PlayerBallEnum::AppleBall};
    settings.acceptedGdprDate = "stale";
    manager.readGameSettings(settings);
    EXPECT_EQ(settings.ownedItems, (std::vector<PlayerBallEnum>{PlayerBallEnum::TennisBall, PlayerBallEnum::Football}));
    EXPECT_EQ(settings.acceptedGdprDate, "");
}

TEST_F(GameSettingsStore, StoredValuesAreUsedUnvalidated) {
    preferences.setString("level", "99");
    preferences.setString("score", "-5");
    preferences.setString("current_player_item", "42");
    preferences.setString("owned_player_items", "7;-1");
    const GameSettings settings = read();
    EXPECT_EQ(settings.level, 99);
    EXPECT_EQ(settings.score, -5);
    EXPECT_EQ(static_cast<int>(settings.currentItem), 42);
    EXPECT_EQ(settings.ownedItems, (std::vector<PlayerBallEnum>{static_cast<PlayerBallEnum>(7), PlayerBallEnum::None}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(GameSettingsStore, AMalformedKeyFallsBackAloneAndTheRestIsKept) {
    preferences.setString("level", "12");
    preferences.setString("score", "lots");
    preferences.setString("vibrate", "no");
    preferences.setString("owned_player_items", "0;;1");
    const GameSettings settings = read();
    EXPECT_EQ(settings.level, 12);
    EXPECT_EQ(settings.score, 0);
    EXPECT_TRUE(settings.vibrate);
    EXPECT_EQ(settings.ownedItems, std::vector<PlayerBallEnum>{PlayerBallEnum::Football});
    EXPECT_EQ(logLines.size(), 3u);
}

} // namespace
