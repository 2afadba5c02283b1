/*
 * Builds the managers a scene runs on and returns them in one SceneComposition. composeLevel makes
 * the full set and runs the level setup of goal, ball and camera; composeStartup makes only
 * settings, views and commands. Both read the settings first, since later steps use them, and bind
 * the commands last, since the handler factory is given managers that must already exist. The ads
 * manager is not created for the scene: it is a shared instance the scene points to.
 */
#include "game/flow/scene_builder.h"

#include <string>

#include "engine/analytics/analytics_service.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "framework/commands/default_commands_manager.h"
#include "framework/helpers/helper.h"
#include "framework/helpers/touch_input_manager.h"
#include "framework/helpers/vibrations_manager.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/flow/game_command_handler_factory.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/shop/shop_items_manager.h"
#include "game/shop/shop_platform_manager.h"
#include "game/sound/game_sounds.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/goal/goal_manager.h"
#include "game/world/player/player_manager.h"
#include "services/analytics_manager.h"
#include "services/network_ads_manager.h"

namespace RolvexGame::Flow {

// Defined here, where the manager headers are included, so the managers are complete types when
// the members are destroyed.
SceneComposition::SceneComposition() = default;
SceneComposition::~SceneComposition() = default;

namespace {

using GameFramework::CommandsManager::DefaultCommandsManager;
using GameFramework::Views::DefaultUIViewsManager;

void readSettings(SceneComposition& scene, engine::Engine& engine, Model::GameModel& model) {
    scene.settingsStoreManager =
        std::make_unique<GameFramework::SettingsStore::DefaultSettingsStoreManager>(engine.preferences());
    scene.gameSettingsStoreManager = std::make_unique<GameSettingsStore::GameSettingsStoreManager>(*scene.settingsStoreManager);
    // The model's present settings go in as the argument and the result replaces them, so from
    // here on the model holds what later steps read: level, vibration and sound switches.
    model.gameSettings = scene.gameSettingsStoreManager->readGameSettings(model.gameSettings);
    Sound::applySwitches(model.gameSettings);
}

void addViews(SceneComposition& scene, engine::Component& host, UICameraScript* uiCamera,
              std::span<const ViewTemplate> views) {
    // Screens, in the language's own script.
    host.engine().system<engine::UiSystem>().textScript = Localization::LanguageManager::getInstance().getTextScript();
    // The startup scene may come without a UI camera; the views manager then gets null for both
    // the camera and its transform.
    scene.uiViewsManager = std::make_unique<DefaultUIViewsManager>(host, uiCamera ? uiCamera->getUICamera() : nullptr,
                                                                   uiCamera ? &uiCamera->transform() : nullptr);
    for (const ViewTemplate& view : views) scene.uiViewsManager->addView(view.key, view.viewTemplate);
}

// The factory first, the commands manager over it, then the factory bound over them all.
template <class Managers> void bindCommands(SceneComposition& scene, const Managers& managers) {
    // The two need each other: the commands manager is built over the factory, and the managers
    // handed to the factory can include the commands manager. init() is therefore a second step,
    // and no command should be executed before it.
    scene.commandHandlerFactory = std::make_unique<CommandHandlerFactory::GameCommandHandlerFactory>();
    scene.commandsManager = std::make_unique<DefaultCommandsManager>(*scene.commandHandlerFactory);
    // The argument is a callable because its result depends on the scene: LevelManagers for a
    // level, SceneManagers at startup. It runs at once, inside this call, so the references its
    // lambda captured are still alive.
    scene.commandHandlerFactory->init(managers(*scene.commandsManager));
}

} // namespace

std::unique_ptr<SceneComposition> composeLevel(engine::Component& host, Model::GameModel& model,
                                               const LevelPieces& pieces, std::span<const ViewTemplate> views) {
    engine::Engine& e = host.engine();
    auto scene = std::make_unique<SceneComposition>();
    readSettings(*scene, e, model);
    Helper::Log("Loading level " + std::to_string(model.gameSettings.level));
    GameFramework::Vibrations::VibrationsManager::setVibrations(model.gameSettings.vibrate);
    Sound::preloadEffects();
    scene->touchInputManager = std::make_unique<GameFramework::TouchInput::TouchInputManager>(e.input());
    // The video is silent here, but the music still steps back while it plays.
    scene->adsManager = &Services::NetworkAdsManager::getInstance(e, GameConstants::REWARDED_AD_UNIT_ID, Sound::musicDuck);
    scene->analyticsManager =
        std::make_unique<Services::AnalyticsManager>(e.system<engine::AnalyticsService>(), kShopEventNames);
    scene->coinsRewardEffectManager = std::make_unique<Screens::CoinsRewardEffectManager>(
        pieces.coinsRewardEffectTemplate, pieces.uiCameraScript.transform());

    scene->playerManager = std::make_unique<PlayerManager>(model, pieces.playerScript, pieces.pathScript,
                                                           pieces.playerBallFactoryScript);
    scene->goalManager = std::make_unique<GoalManager>(pieces.goalScript, pieces.pathScript);
    scene->cameraManager = std::make_unique<CameraManager>(pieces.mainCameraScript, model.playerBall);
    scene->shopPlatformManager = std::make_unique<ShopPlatformManager>(
        pieces.shopPlatformTemplate, pieces.playerBallFactoryScript, pieces.uiCameraScript);
    // Not part of the LevelManagers below; GameManagerScript::compose passes it to the home
    // screen's command instead.
    scene->shopItemsManager = std::make_unique<Shop::ShopItemsManager>();

    // Goal first: the ball's start and the camera behind it do not depend on it, the crowd does.
    scene->goalManager->onLevelInit();
    scene->playerManager->onLevelInit();
    scene->cameraManager->onLevelInit();

    addViews(*scene, host, &pieces.uiCameraScript, views);
    SceneComposition& s = *scene;
    // The managers are dereferenced here, so they have to be made above this call; one created
    // after it would still be null.
    bindCommands(s, [&](GameFramework::CommandsManager::CommandsManager& commandsManager) {
        return CommandHandlerFactory::LevelManagers{
            {*s.gameSettingsStoreManager, *s.uiViewsManager, e.application(), host.world()},
            commandsManager,
            *s.adsManager,
            *s.coinsRewardEffectManager,
            *s.shopPlatformManager,
            *s.playerManager,
            *s.goalManager,
            *s.cameraManager,
            *s.analyticsManager};
    });
    return scene;
}

// A smaller composition for a scene without a level: no ball, goal, camera, shop, ads or analytics
// managers are made, so callers must not use those members of the result.
std::unique_ptr<SceneComposition> composeStartup(engine::Component& host, Model::GameModel& model,
                                                 UICameraScript* uiCamera, std::span<const ViewTemplate> views) {
    engine::Engine& e = host.engine();
    auto scene = std::make_unique<SceneComposition>();
    readSettings(*scene, e, model);
    addViews(*scene, host, uiCamera, views);
    SceneComposition& s = *scene;
    bindCommands(s, [&](GameFramework::CommandsManager::CommandsManager&) {
        return CommandHandlerFactory::SceneManagers{*s.gameSettingsStoreManager, *s.uiViewsManager, e.application(),
                                                    host.world()};
    });
    return scene;
}

} // namespace RolvexGame::Flow
