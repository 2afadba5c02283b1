/*
 * Checks the game's global constants: the animation ids must equal the engine's hash of their
 * names, the links must have the right form, and configure() must replace a value or refuse a
 * malformed one. The constants are mutable and shared by the whole process, so the test that
 * changes them saves the built-in values first and restores them at the end.
 */
#include "game/model/game_constants.h"

#include "engine/animation/animator_controller.h"
#include "engine/app/application.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>


namespace {

TEST(GameConstants, AnimationIdentifiersAreTheControllersIdsOfTheirNames) {
    const std::pair<int, const char*> ids[] = {
        {GameConstants::VIEW_OPEN_ANIMATION_PARAMETER, "Open"},
        {GameConstants::PLAYER_BALL_DEAD_ANIMATION_PARAMTER, "playerDead"},
        {GameConstants::GOAL_ANIMATION_TRIGGER_PARAMETER, "start"},
        {GameConstants::SCORE_ANIMATION_TRIGGER_PARAMETER, "playScoreAnimation"},
        {GameConstants::SETTINGS_ANIMATION_PARAMETER, "open"},
        {GameConstants::SHOP_PLATFORM_SHOW_ANIMATION_PARAMETER, "Show"},
        {GameConstants::SPECTATOR_ANIMATION1_PARAMETER, "SpectatorAnimation1"},
        {GameConstants::SPECTATOR_ANIMATION2_PARAMETER, "SpectatorAnimation2"},
        {GameConstants::SPECTATOR_ANIMATION3_PARAMETER, "SpectatorAnimation3"},
        {GameConstants::SPECTATOR_IDLE_ANIMATION_PARAMETER, "Idle"},
        {GameConstants::BONUS_COIN_ANIMATION_PARAMTER, "CoinCollected"},
    };
    std::set<int> distinct;
    for (const auto& [id, name] : ids) {
        EXPECT_EQ(id, engine::animatorHash(name)) << name;
        // A set drops duplicates, so two names that hashed alike would leave it smaller than the
        // table and fail the size check below.
        distinct.insert(id);
    }
    // "Open" and "open" are different names.
    EXPECT_EQ(distinct.size(), std::size(ids));
}

TEST(GameConstants, LinksAreWebAddressesAndTheStoreLinkNamesThePackage) {
    for (const std::string* link : {&GameConstants::MARDUN_APPS_INSTAGRAM_URL, &GameConstants::MARDUN_APPS_TIKTOK_URL,
                                    &GameConstants::MARDUN_APPS_TERMS_URL, &GameConstants::MARDUN_APPS_PRIVACY_URL}) {
        EXPECT_TRUE(link->starts_with("https://")) << *link;
    }
    EXPECT_EQ(GameConstants::RATE_LINK_GOOGLE_PLAY, "market://details?id=" + engine::Application().identifier());
}

TEST(GameConstants, DeploymentSettingsReplaceTheBuiltInValues) {
    // Copies, not references: configure() changes the constants in place, and a reference would
    // follow the change and leave nothing to restore.
    const std::string builtInKey = GameConstants::ATTRIBUTION_API_KEY;
    const std::string builtInTerms = GameConstants::MARDUN_APPS_TERMS_URL;

    GameConstants::configure("ATTRIBUTION_API_KEY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    GameConstants::configure("MARDUN_APPS_TERMS_URL", "https://example.org/terms");
    EXPECT_EQ(GameConstants::ATTRIBUTION_API_KEY, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(GameConstants::MARDUN_APPS_TERMS_URL, "https://example.org/terms");

    // The EXPECT checks above do not stop the test on a mismatch, so these restores still run. An
    // ASSERT there could leave the example values behind for later tests in the same process.
    GameConstants::configure("ATTRIBUTION_API_KEY", builtInKey);
    GameConstants::configure("MARDUN_APPS_TERMS_URL", builtInTerms);
}

TEST(GameConstants, MalformedDeploymentSettingsAreRefusedWithoutEchoingThem) {
    const std::string before = GameConstants::ATTRIBUTION_API_KEY;
    // The first key has 32 characters like the one accepted above and differs only in letter case;
    // the second is upper case but has 24 characters. The last entry has a harmless value under an
    // unknown name.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"ATTRIBUTION_API_KEY", "abcdefghijklmnopqrstuvwxyz012345"},
        {"ATTRIBUTION_API_KEY", "SECRETSECRETSECRETSECRET"},
        {"MARDUN_APPS_INSTAGRAM_URL", "javascript:alert(1)"},
        {"MARDUN_APPS_PRIVACY_URL", "https://example.org/a b"},
        {"REWARDED_AD_UNIT_ID", ""},
        {"NO_SUCH_SETTING", "value"},
    };
    for (const auto& [name, value] : refused) {
        try {
            GameConstants::configure(name, value);
            // Reached only if configure() did not throw. The failure is recorded and the loop goes
            // on to the remaining pairs.
            ADD_FAILURE() << name << " accepted " << value;
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(name), std::string::npos) << message;
            // Searching for an empty string succeeds at position 0, so the check that the value is
            // not echoed would fail for the empty value.
            if (!value.empty()) {
                EXPECT_EQ(message.find(value), std::string::npos) << message;
            }
        }
    }
    EXPECT_EQ(GameConstants::ATTRIBUTION_API_KEY, before);
}

} // namespace
