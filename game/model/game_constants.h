#pragma once

#include "engine/core/math.h"
#include "engine/scene/layers.h"
#include "game/model/player_ball_enum.h"

#include <array>
#include <string>
#include <string_view>

// Every tuning number, key, timing and identifier of the game.
struct GameConstants {
    using PlayerBallEnum = RolvexGame::Model::PlayerBallEnum;

    // Ball motion
    static constexpr float PLAYER_BALL_RADIUS = 0.5f;
    static constexpr float MAX_SPEED = 12.0f;
    static constexpr float ACCELERATION = 30.0f;
    static constexpr float DECELERATION = 40.0f;

    // Levels
    static constexpr int NUMBER_OF_LEVELS = 30;

    // Trails behind the ball: each coloured football has its own, other balls take one at random.
    static constexpr engine::Color32 TRAIL_RED_COLOR{255, 64, 64, 255};
    static constexpr engine::Color32 TRAIL_BLUE_COLOR{6, 150, 255, 255};
    static constexpr engine::Color32 TRAIL_YELLOW_COLOR{255, 231, 15, 255};
    static constexpr engine::Color32 TRAIL_PURPLE_COLOR{217, 67, 243, 255};

    // Views
    static constexpr std::string_view HOME_VIEW = "home_view";
    static constexpr std::string_view LEVEL_FAILED_VIEW = "level_failed_view";
    static constexpr std::string_view LEVEL_COMPLETED_VIEW = "level_completed_view";
    static constexpr std::string_view LEVEL_PROGRESS_VIEW = "level_progress_view";
    static constexpr std::string_view RATE_VIEW = "rate_view";
    static constexpr std::string_view GDPR_VIEW = "gdpr_view";
    static constexpr std::string_view SHOP_VIEW = "shop_view";
    static constexpr std::string_view SCORE_VIEW = "score_view";
    static constexpr std::string_view PAUSE_VIEW = "pause_view";

    static constexpr float HOME_VIEW_OPEN_WAIT_TIME = 0.2f;
    static constexpr float LEVEL_FAILED_OPEN_WAIT_TIME = 0.8f;
    static constexpr float LEVEL_COMPLETED_OPEN_WAIT_TIME = 0.8f;
    static constexpr float RATE_OPEN_WAIT_TIME = 0.8f;
    static constexpr float VIEW_CLOSE_ANIMATION_LENGTH = 0.4f;

    static constexpr int SCORE_VIEW_SORTING_LAYER = 800;
    static constexpr int GDPR_VIEW_SORTING_LAYER = 900;
    static constexpr int PAUSE_VIEW_SORTING_LAYER = 1000;  // above every screen

    // Settings keys: the saved games of every installed version use them.
    static constexpr std::string_view PREFS_GAME_STATE_SCORE_INT = "score";
    static constexpr std::string_view PREFS_GAME_STATE_LEVEL_INT = "level";
    static constexpr std::string_view PREFS_GAME_STATE_LEVEL_DISPLAY_INT = "level_display";
    static constexpr std::string_view PREFS_CURRENT_PLEAYER_ITEM_INT = "current_player_item";
    static constexpr std::string_view PREFS_OWNED_PLEAYER_ITEMS_LIST = "owned_player_items";
    static constexpr std::string_view PREFS_ACCEPTED_GDPR_BOOL = "accepted_gdpr";
    static constexpr std::string_view PREFS_ACCEPTED_GDPR_DATE_STRING = "accepted_gdpr_date";
    static constexpr std::string_view PREFS_SETTING_VIBRATE_BOOL = "vibrate";
    static constexpr std::string_view PREFS_SETTING_SOUND_BOOL = "sound";
    static constexpr std::string_view PREFS_SETTING_MUSIC_BOOL = "music";
    static constexpr std::string_view PREFS_APP_RATED_BOOL = "rate_app_rated";

    // Level reward
    static constexpr float LEVEL_SCORE_REWARD_PATH_PERCENT = 0.5f;
    static constexpr float BONUS_LEVEL_SCORE_REWARD_PATH_PERCENT = 1.6f;
    static constexpr int LEVEL_SCORE_REWARD_MULTIPLIER = 5;

    // Level numbers (not display numbers) after which the rate prompt is offered.
    static constexpr std::array<int, 2> RATE_AFTER_LEVELS{3, 15};

    // Analytics events
    static constexpr std::string_view ANALYTICS_LEVEL_START_EVENT = "Level Start";
    static constexpr std::string_view ANALYTICS_LEVEL_COMPLETED_EVENT = "Level Completed";
    static constexpr std::string_view ANALYTICS_LEVEL_FAILED_EVENT = "Level Failed";
    static constexpr std::string_view ANALYTICS_BUTTON_CLICK_SHOP_EVENT = "Button Click Shop";
    static constexpr std::string_view ANALYTICS_BUTTON_CLICK_SHOP_BUY_BALL_EVENT = "Button Click Shop Buy Ball";
    static constexpr std::string_view ANALYTICS_BUTTON_CLICK_SHOP_GET_COINS_EVENT = "Button Click Shop Get Coins";

    // Animation identifiers: parameters and states of the animation controllers, by the names
    // the templates give them.
    static const int VIEW_OPEN_ANIMATION_PARAMETER;          // bool "Open": a view is open
    static const int PLAYER_BALL_DEAD_ANIMATION_PARAMTER;    // bool "playerDead" of the player ball
    static const int GOAL_ANIMATION_TRIGGER_PARAMETER;       // trigger "start" of the goal
    static const int SCORE_ANIMATION_TRIGGER_PARAMETER;      // trigger "playScoreAnimation" of the score counter
    static const int SETTINGS_ANIMATION_PARAMETER;           // bool "open" of the home screen's settings
    static const int SHOP_PLATFORM_SHOW_ANIMATION_PARAMETER; // bool "Show" of the shop platform
    static const int SPECTATOR_ANIMATION1_PARAMETER;         // state "SpectatorAnimation1"
    static const int SPECTATOR_ANIMATION2_PARAMETER;         // state "SpectatorAnimation2"
    static const int SPECTATOR_ANIMATION3_PARAMETER;         // state "SpectatorAnimation3"
    static const int SPECTATOR_IDLE_ANIMATION_PARAMETER;     // state "Idle"
    static const int BONUS_COIN_ANIMATION_PARAMTER;          // trigger "CoinCollected" of a bonus coin

    // Object layers
    static constexpr int UI_LAYER = engine::kUiLayer;
    static constexpr int PLAYER_LAYER = 10;
    static constexpr int ENEMY_LAYER = 11;
    static constexpr int LEVEL_COMPLETED_LAYER = 12;
    // A coin reacts to whatever touches it, so it must meet the ball only.
    static constexpr int BONUS_COIN_LAYER = 13;

    // Shop
    static constexpr engine::Vec3 SHOP_PLATFORM_POSITION{0.0f, 6.7f, 95.0f};
    static constexpr engine::Vec3 SHOP_PLATFORM_BALL_SCALE{3.5f, 3.5f, 3.5f};
    static constexpr float SHOP_PLATFORM_CHANGE_BALL_ANIMATION_DURATION = 0.1f;
    static constexpr int SHOP_PAGE_ITEMS = 6;
    // The price of a common ball is the entry at its place in the win order.
    static constexpr std::array<int, 6> SHOP_COMMON_ITEMS_PRICES{0, 500, 1000, 1500, 2000, 2500};
    static constexpr std::array<PlayerBallEnum, 6> SHOP_COMMON_ITEMS_WIN_ORDER{
        PlayerBallEnum::Football,  PlayerBallEnum::BeachBall,        PlayerBallEnum::BasketBall,
        PlayerBallEnum::VoleyBall, PlayerBallEnum::AmericanFootball, PlayerBallEnum::TennisBall,
    };
    static constexpr engine::Color32 SHOP_TAB_TEXT_SELECTED_COLOR{255, 255, 255, 255};
    static constexpr engine::Color32 SHOP_TAB_TEXT_UNSELECTED_COLOR{127, 196, 248, 255};
    static constexpr engine::Color32 SHOP_ITEM_SELECTED_COLOR{252, 212, 18, 255};
    static constexpr engine::Color32 SHOP_ITEM_UNSELECTED_COLOR{14, 142, 217, 255};
    static constexpr engine::Color32 SHOP_ITEM_LOCKED_BORDER_COLOR{255, 123, 0, 255};
    static constexpr engine::Color32 SHOP_ITEM_LOCKED_BACK_COLOR{214, 214, 214, 255};
    static constexpr float SHOP_LOTTERY_WAIT_START_TIME = 0.1f;
    static constexpr float SHOP_LOTTERY_WAIT_END_TIME = 1.0f;
    static constexpr float SHOP_LOTTERY_DURATION = 5.0f;
    static constexpr int SHOP_REWARDED_VIDEO_COINS = 500;

    // Coin reward effect and score counter
    static constexpr engine::Vec3 COINS_REWARD_EFFECT_POSITION{0.0f, 0.0f, 90.0f};
    static constexpr int COINS_REWARD_EFFECTMAX_COINS = 85;
    static constexpr float SCORE_ANIMATION_WAIT = 1.2f;
    static constexpr float SCORE_ANIMATION_DURATION = 1.0f;

    // The store page of this application: "market://details?id=" and the package identifier that
    // the application information reports at start-up.
    static const std::string& RATE_LINK_GOOGLE_PLAY;

    // Deployment values. Each is the setting of the same name, which configure() replaces at
    // start-up; without one the built-in value stands. The attribution key is never logged.
    static const std::string& MARDUN_APPS_INSTAGRAM_URL;
    static const std::string& MARDUN_APPS_TIKTOK_URL;
    static const std::string& MARDUN_APPS_TERMS_URL;
    static const std::string& MARDUN_APPS_PRIVACY_URL;
    static const std::string& REWARDED_AD_UNIT_ID;
    static const std::string& ATTRIBUTION_API_KEY;

    // Sets the deployment value `name` (one of the six above, by its name) before the first scene
    // starts. Throws std::invalid_argument for an unknown name or a malformed value; the message
    // names the setting and never repeats the value.
    static void configure(std::string_view name, std::string_view value);
};
