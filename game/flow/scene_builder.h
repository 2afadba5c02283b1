#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/scene/template.h"
#include "game/model/game_constants.h"
#include "game/model/game_model.h"
#include "services/analytics_manager.h"

namespace engine {
class Component;
}
namespace GameFramework::CommandsManager {
class DefaultCommandsManager;
}
namespace GameFramework::SettingsStore {
class DefaultSettingsStoreManager;
}
namespace GameFramework::TouchInput {
class TouchInputManager;
}
namespace GameFramework::Views {
class DefaultUIViewsManager;
}
namespace RolvexGame::CommandHandlerFactory {
class GameCommandHandlerFactory;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}
namespace RolvexGame::Screens {
class CoinsRewardEffectManager;
}
namespace RolvexGame::Services {
class AdsManager;
}
namespace RolvexGame::Shop {
class ShopItemsManager;
}

class CameraManager;
class GoalManager;
class GoalScript;
class MainCameraScript;
class PathScript;
class PlayerBallFactoryScript;
class PlayerManager;
class PlayerScript;
class ShopPlatformManager;
class UICameraScript;

namespace RolvexGame::Flow {

// What a scene's first frame builds, owned until the scene ends. The start-up scene has the
// settings, its views and the command pipeline; a level scene has everything.
struct SceneComposition {
    SceneComposition();
    ~SceneComposition();

    std::unique_ptr<GameFramework::SettingsStore::DefaultSettingsStoreManager> settingsStoreManager;
    std::unique_ptr<GameSettingsStore::GameSettingsStoreManager> gameSettingsStoreManager;
    std::unique_ptr<GameFramework::TouchInput::TouchInputManager> touchInputManager;
    std::unique_ptr<PlayerManager> playerManager;
    std::unique_ptr<GoalManager> goalManager;
    std::unique_ptr<CameraManager> cameraManager;
    Services::AdsManager* adsManager = nullptr;  // the engine's
    std::unique_ptr<Services::AnalyticsManager> analyticsManager;
    std::unique_ptr<ShopPlatformManager> shopPlatformManager;
    std::unique_ptr<Shop::ShopItemsManager> shopItemsManager;
    std::unique_ptr<Screens::CoinsRewardEffectManager> coinsRewardEffectManager;
    std::unique_ptr<GameFramework::Views::DefaultUIViewsManager> uiViewsManager;
    std::unique_ptr<CommandHandlerFactory::GameCommandHandlerFactory> commandHandlerFactory;
    std::unique_ptr<GameFramework::CommandsManager::DefaultCommandsManager> commandsManager;
};

// The game's names for the shop's events, as the analytics manager sends them.
inline constexpr Services::ShopEventNames kShopEventNames{GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_EVENT,
                                                          GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_BUY_BALL_EVENT,
                                                          GameConstants::ANALYTICS_BUTTON_CLICK_SHOP_GET_COINS_EVENT};

// A screen the view manager registers, by its key.
struct ViewTemplate {
    std::string_view key;
    const engine::Template& viewTemplate;
};

// What a level scene brings to its composition: the components its first frame found and made,
// and the templates of the shop's stand and of the flying coins.
struct LevelPieces {
    PathScript& pathScript;
    MainCameraScript& mainCameraScript;
    UICameraScript& uiCameraScript;
    PlayerScript& playerScript;
    PlayerBallFactoryScript& playerBallFactoryScript;
    GoalScript& goalScript;
    const engine::Template& shopPlatformTemplate;
    const engine::Template& coinsRewardEffectTemplate;
};

// A level scene, in the one order of its composition: the settings and the model read from them,
// the haptics switch, touch input, the engine's ads manager, analytics, the coin effect, the
// world's managers, the level's start (goal, then ball, then camera), the views on `host`, then
// the command pipeline with every command bound. Issuing the first command is the caller's.
std::unique_ptr<SceneComposition> composeLevel(engine::Component& host, Model::GameModel& model,
                                               const LevelPieces& pieces, std::span<const ViewTemplate> views);

// The start-up scene, in the same order without a level: the settings and the model, the views
// (on `uiCamera`, when the scene has one), and the pipeline for consent and the level load.
std::unique_ptr<SceneComposition> composeStartup(engine::Component& host, Model::GameModel& model,
                                                 UICameraScript* uiCamera, std::span<const ViewTemplate> views);

} // namespace RolvexGame::Flow
