/*
 * Holds the constants that need code to run: deployment strings, the store link and the animation
 * hashes. The deployment strings live in one struct, and the public constants are references to
 * its fields. configure() checks a new value and writes it into the same struct, so later reads
 * through those references see it. A copy taken before configure() keeps the old text, which is
 * why the settings have to be applied before anything uses them.
 */
#include "game/model/game_constants.h"

#include "engine/animation/animator_controller.h"
#include "engine/app/application.h"
#include "framework/helpers/helper.h"
#include "framework/views/ui_views_manager.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Plain mutable strings, so that configure() can assign in place while the public references stay
// bound to the same objects.
struct DeploymentValues {
    std::string instagramUrl;
    std::string tiktokUrl;
    std::string termsUrl;
    std::string privacyUrl;
    std::string rewardedAdUnitId;
    std::string attributionApiKey;
};

// Built once on first use, so that the values exist before any static initializer could ask.
DeploymentValues& deployment() {
    // The initializers are matched to the fields by position. All fields are strings, so a swapped
    // pair would still compile and give each setting the other's value.
    static DeploymentValues values{
        Helper::base64decode("aHR0cHM6Ly93d3cuaW5zdGFncmFtLmNvbS9tYXJkdW5hcHBzLw=="),
        Helper::base64decode("aHR0cHM6Ly93d3cudGlrdG9rLmNvbS9AbWFyZHVuYXBwcw=="),
        Helper::base64decode("aHR0cHM6Ly93d3cubWFyZHVuYXBwcy5jb20vcm9sdmV4L3Rlcm1zLW9mLXVzZQ=="),
        Helper::base64decode("aHR0cHM6Ly93d3cubWFyZHVuYXBwcy5jb20vcm9sdmV4L3ByaXZhY3ktcG9saWN5"),
        "rolvex-rewarded-video",
        "5MWX1RWD6DQFB737BOH2PV1B98X2L9D5",
    };
    return values;
}

// Rejects empty text and any byte up to and including the space, which covers tabs and line
// breaks. The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and count
// as below a space.
bool isIdentifier(std::string_view value) {
    return !value.empty() &&
           std::none_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool isWebAddress(std::string_view value) {
    return value.starts_with("https://") && value.size() > 8 && isIdentifier(value);
}

// Explicit ranges keep the test independent of the locale. Lower-case letters fail, as do 31 or 33
// characters.
bool isAttributionKey(std::string_view value) {
    return value.size() == 32 &&
           std::all_of(value.begin(), value.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

} // namespace

// The lambda runs once, during static initialization. Its static string gives the reference
// something lasting to bind to; a local one would be destroyed on return. configure() has no
// branch for this link.
const std::string& GameConstants::RATE_LINK_GOOGLE_PLAY = []() -> const std::string& {
    static const std::string link = "market://details?id=" + engine::Application().identifier();
    return link;
}();

// The call builds the struct if nothing has asked for it yet, so this binding does not depend on
// the order of static initializers.
const std::string& GameConstants::MARDUN_APPS_INSTAGRAM_URL = deployment().instagramUrl;
const std::string& GameConstants::MARDUN_APPS_TIKTOK_URL = deployment().tiktokUrl;
const std::string& GameConstants::MARDUN_APPS_TERMS_URL = deployment().termsUrl;
const std::string& GameConstants::MARDUN_APPS_PRIVACY_URL = deployment().privacyUrl;
const std::string& GameConstants::REWARDED_AD_UNIT_ID = deployment().rewardedAdUnitId;
const std::string& GameConstants::ATTRIBUTION_API_KEY = deployment().attributionApiKey;

// Names are compared exactly, including case. The strings are changed without a lock, so no other
// thread may be reading them during the call.
void GameConstants::configure(std::string_view name, std::string_view value) {
    DeploymentValues& values = deployment();
    const auto set = [&](std::string& target, bool valid, std::string_view expected) {
        // The check comes before the assignment, so a rejected value leaves the previous one in
        // place.
        if (!valid) throw std::invalid_argument("setting " + std::string(name) + " must be " + std::string(expected));
        // Copies the characters, so the caller's buffer need not outlive the call.
        target = value;
    };
    // set returns void, so returning its result just ends the function. Only a name that matches
    // no branch reaches the final throw.
    if (name == "MARDUN_APPS_INSTAGRAM_URL") return set(values.instagramUrl, isWebAddress(value), "an https:// address");
    if (name == "MARDUN_APPS_TIKTOK_URL") return set(values.tiktokUrl, isWebAddress(value), "an https:// address");
    if (name == "MARDUN_APPS_TERMS_URL") return set(values.termsUrl, isWebAddress(value), "an https:// address");
    if (name == "MARDUN_APPS_PRIVACY_URL") return set(values.privacyUrl, isWebAddress(value), "an https:// address");
    if (name == "REWARDED_AD_UNIT_ID")
        return set(values.rewardedAdUnitId, isIdentifier(value), "a non-empty identifier without spaces");
    if (name == "ATTRIBUTION_API_KEY")
        return set(values.attributionApiKey, isAttributionKey(value), "32 upper-case letters and digits");
    throw std::invalid_argument("unknown setting " + std::string(name));
}

// The qualified name is required: inside this initializer the bare name would mean the member
// being defined. Using the framework's constant keeps both sides on one parameter name.
const int GameConstants::VIEW_OPEN_ANIMATION_PARAMETER =
    engine::animatorHash(GameFramework::Views::VIEW_OPEN_ANIMATION_PARAMETER);
const int GameConstants::PLAYER_BALL_DEAD_ANIMATION_PARAMTER = engine::animatorHash("playerDead");
const int GameConstants::GOAL_ANIMATION_TRIGGER_PARAMETER = engine::animatorHash("start");
const int GameConstants::SCORE_ANIMATION_TRIGGER_PARAMETER = engine::animatorHash("playScoreAnimation");
// Lower-case "open" is a different parameter from the views' "Open", so the two hashes are not
// interchangeable.
const int GameConstants::SETTINGS_ANIMATION_PARAMETER = engine::animatorHash("open");
const int GameConstants::SHOP_PLATFORM_SHOW_ANIMATION_PARAMETER = engine::animatorHash("Show");
const int GameConstants::SPECTATOR_ANIMATION1_PARAMETER = engine::animatorHash("SpectatorAnimation1");
const int GameConstants::SPECTATOR_ANIMATION2_PARAMETER = engine::animatorHash("SpectatorAnimation2");
const int GameConstants::SPECTATOR_ANIMATION3_PARAMETER = engine::animatorHash("SpectatorAnimation3");
const int GameConstants::SPECTATOR_IDLE_ANIMATION_PARAMETER = engine::animatorHash("Idle");
const int GameConstants::BONUS_COIN_ANIMATION_PARAMTER = engine::animatorHash("CoinCollected");
