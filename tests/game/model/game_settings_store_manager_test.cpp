/*
 * Tests how the game's settings travel between a GameSettings record and the texts in a preference
 * store. The fixture stacks the game's manager on the default settings manager on an in-memory
 * store, so a test can plant raw text underneath and read a record on top, or save a record and
 * inspect the text. Values that can be read but are out of range or oddly written are repaired and
 * saved, while text that cannot be parsed falls back to the default for that key alone. Repairs
 * are looked up in the engine's recent log, and parse failures are counted through the fixture's
 * own callback.
 */
#include "game/model/game_settings_store_manager.h"

#include "engine/log/log.h"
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

// Members are constructed in declaration order and each of the last two is built from the one
// before it: settingsStore needs preferences and a lambda that fills logLines, and manager needs
// settingsStore. Reordering them would hand over objects that do not exist yet.
struct GameSettingsFixture : ::testing::Test {
    engine::MemoryPreferenceStore preferences;
    std::vector<std::string> logLines;
    DefaultSettingsStoreManager settingsStore{preferences, [this](std::string_view line) { logLines.emplace_back(line); }};
    GameSettingsStoreManager manager{settingsStore};

    // Starts from a new record each time, so nothing from an earlier read or save can hide a value
    // the manager failed to load.
    GameSettings read() {
        GameSettings settings;
        manager.readGameSettings(settings);
        return settings;
    }
};

using GameSettingsStore = GameSettingsFixture;

TEST_F(GameSettingsStore, FreshInstallationReadsTheFirstRunAndWritesNothing) {
    GameSettings settings;
    // Compares addresses: the manager must fill the caller's record and return that same object,
    // not a copy.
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
    // Reading defaults must not store them; a missing level key has to stay missing.
    EXPECT_FALSE(preferences.hasKey("level"));
}

TEST_F(GameSettingsStore, SaveWritesAllNineKeysInTheirTextForms) {
    GameSettings settings = read();
    settings.level = 16;
    settings.levelDisplay = 46;
    settings.score = 2750;
    settings.currentItem = PlayerBallEnum::VoleyBall;
    // Owned balls are stored as their enum numbers joined with semicolons in list order, here
    // 0;1;2;5, and the current ball as the single number 5.
    settings.ownedItems = {PlayerBallEnum::Football, PlayerBallEnum::BeachBall, PlayerBallEnum::BasketBall,
                           PlayerBallEnum::VoleyBall};
    settings.acceptedGdpr = true;
    settings.acceptedGdprDate = "Wednesday, December 23, 2026";
    settings.vibrate = false;
    settings.sound = false;
    settings.music = true;
    settings.rated = true;
    // This flag has no text among the expected keys below, so the record read back has it false
    // although it was true when saved.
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
    // Looks at the raw text rather than at a read record, because a writer and reader that shared
    // the same wrong format would still agree with each other.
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
    // The empty text alone would not show that anything was written, so the key's presence is
    // checked as well.
    EXPECT_TRUE(preferences.hasKey("owned_player_items"));
    EXPECT_EQ(preferences.getString("owned_player_items"), "");
    // An empty list does not survive the round trip: a read yields at least the football.
    EXPECT_EQ(read().ownedItems, std::vector<PlayerBallEnum>{PlayerBallEnum::Football});
}

TEST_F(GameSettingsStore, ReadReplacesTheOwnedListAndKeepsEmptyDate) {
    // The stored order is kept: 3 is the tennis ball and 0 the football, and a football already in
    // the list is not moved to the front.
    preferences.setString("owned_player_items", "3;0");
    preferences.setString("accepted_gdpr_date", "");
    GameSettings settings;
    // Planted values that must vanish. Appending to the list would leave the apple ball in it, and
    // treating the empty stored date as missing could leave the old one.
    settings.ownedItems = {PlayerBallEnum::AppleBall};
    settings.acceptedGdprDate = "stale";
    manager.readGameSettings(settings);
    EXPECT_EQ(settings.ownedItems, (std::vector<PlayerBallEnum>{PlayerBallEnum::TennisBall, PlayerBallEnum::Football}));
    EXPECT_EQ(settings.acceptedGdprDate, "");
}

// Edited saves: each stored text is read, moved to the nearest sound value, logged once with the
// key and both texts, and written back in the game's own form; the other keys are untouched.
TEST_F(GameSettingsStore, EveryStoredValueIsRepairedToTheNearestSoundValueAndSaved) {
    // An empty key marks a case whose stored texts are already sound and must come through
    // unchanged.
    struct Case {
        std::map<std::string, std::string> stored;
        std::string key;       // the key whose text is repaired
        std::string repaired;  // its text afterwards
    };
    // Level is held within 1 to 30, and level_display is never below level: 7 with 2 gives 7. A
    // right value in the wrong form, such as 007, is rewritten too. For 3;1;3 the second 3 is
    // dropped and the missing football put in front, giving 0;3;1. Numbers 7, 8, 9 and 14 are
    // removed from the owned list while 6, 10 and 13 stay. A current ball that is not owned
    // becomes 0, so 3 without an owned list is repaired.
    const std::vector<Case> cases = {
        {{{"level", "31"}}, "level", "30"},
        {{{"level", "0"}}, "level", "1"},
        {{{"level", "-2147483648"}}, "level", "1"},
        {{{"level", "007"}}, "level", "7"},
        {{{"level", " +7 "}}, "level", "7"},
        {{{"level", "7"}, {"level_display", "2"}}, "level_display", "7"},
        {{{"level_display", "0"}}, "level_display", "1"},
        {{{"level_display", "-5"}}, "level_display", "1"},
        {{{"score", "-1"}}, "score", "0"},
        {{{"score", "-2147483648"}}, "score", "0"},
        {{{"score", "0100"}}, "score", "100"},
        {{{"owned_player_items", "0;0;0"}}, "owned_player_items", "0"},
        {{{"owned_player_items", "0;99"}}, "owned_player_items", "0"},
        {{{"owned_player_items", "0;-1"}}, "owned_player_items", "0"},
        {{{"owned_player_items", "3;1;3"}}, "owned_player_items", "0;3;1"},
        {{{"owned_player_items", "0;7;8;9;14"}}, "owned_player_items", "0"},
        {{{"owned_player_items", "0;6;10;13"}, {"current_player_item", "13"}}, "", ""},
        {{{"current_player_item", "3"}}, "current_player_item", "0"},
        {{{"current_player_item", "42"}, {"owned_player_items", "0;42"}}, "current_player_item", "0"},
        {{{"current_player_item", "-1"}}, "current_player_item", "0"},
        {{{"current_player_item", "2"}, {"owned_player_items", "0;2"}}, "", ""},
        {{{"accepted_gdpr", "true"}}, "accepted_gdpr", "True"},
        {{{"vibrate", " FALSE"}}, "vibrate", "False"},
        {{{"sound", "false"}}, "sound", "False"},
        {{{"rate_app_rated", "True"}}, "", ""},
        {{{"accepted_gdpr_date", "  any text at all  "}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        // Assigns an empty store into the same object the managers already use, so no key from the
        // previous case carries over.
        preferences = engine::MemoryPreferenceStore();
        for (const auto& [key, value] : c.stored) preferences.setString(key, value);
        // The recent log is shared beyond this fixture, so lines from the previous case must go
        // before the read below.
        engine::Log::clearRecent();
        const GameSettings settings = read();

        std::vector<std::string> repairs;
        // Other messages may be in the log as well; only the repair lines matter here.
        for (const std::string& line : engine::Log::recent())
            if (line.find("repaired to") != std::string::npos) repairs.push_back(line);
        if (c.key.empty()) {
            EXPECT_TRUE(repairs.empty()) << ::testing::PrintToString(repairs);
            for (const auto& [key, value] : c.stored) EXPECT_EQ(preferences.getString(key), value) << key;
            continue;
        }
        // Stops before repairs[0] would index an empty vector. More than one repair is allowed,
        // but the first has to concern the case's own key.
        ASSERT_GE(repairs.size(), 1u);
        // The line must quote the key, the old text and the new one. at() throws for an absent
        // key, so a case that names a key must also store a text for it.
        EXPECT_NE(repairs[0].find("\"" + c.key + "\" held \"" + c.stored.at(c.key) + "\"; repaired to \"" + c.repaired + "\""),
                  std::string::npos)
            << repairs[0];
        EXPECT_EQ(preferences.getString(c.key), c.repaired);
        // The record read is the record saved, and a second read finds nothing to repair.
        GameSettings again = read();
        EXPECT_EQ(again.level, settings.level);
        EXPECT_EQ(again.levelDisplay, settings.levelDisplay);
        EXPECT_EQ(again.score, settings.score);
        EXPECT_EQ(again.currentItem, settings.currentItem);
        EXPECT_EQ(again.ownedItems, settings.ownedItems);
        EXPECT_GE(again.levelDisplay, again.level);
    }
}

// These texts cannot be parsed at all, unlike the repairable ones above. The list 0;;1 falls back
// as a whole: ball 1 is not salvaged from it, and only the football remains.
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
    // One line for each of the three unreadable keys and none for the good level.
    EXPECT_EQ(logLines.size(), 3u);
}

} // namespace
