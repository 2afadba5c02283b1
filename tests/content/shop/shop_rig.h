#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/template_names.h"
#include "engine/analytics/analytics_service.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/screens/score/score_view_script.h"
#include "game/shop/shop_platform_manager.h"
#include "game/flow/scene_builder.h"
#include "game/shop/shop_view_command.h"
#include "game/shop/shop_view_command_handler.h"
#include "game/shop/shop_view_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

// Videos on demand: `ready` says whether one is loaded; earn() pays the last requester.
struct ScriptedAds : RolvexGame::Services::AdsManager {
    bool ready = true;
    int shown = 0;
    // Weak, so a pending video does not keep its requester alive; if that object is gone by the
    // time of earn(), nothing is paid.
    std::weak_ptr<RolvexGame::Services::RewardedVideoCallback> requester;
    void showRewardedVideo(std::shared_ptr<RolvexGame::Services::RewardedVideoCallback> callback) override {
        // With no video ready the request leaves both the count and the earlier requester as they
        // were.
        if (!ready) return;
        ++shown;
        requester = callback;
    }
    void handlePause(bool) override {}
    bool isRewardedVideoAvailable() const override { return ready; }
    // The requester is not cleared afterwards, so a second earn() calls the same live callback
    // again while shown stays at 1.
    void earn() {
        if (auto c = requester.lock()) c->handleRewardedVideoComplete();
    }
};

// The shop with everything it works with, made from the game's templates in `world`: the UI
// camera, the ball, its path and catalogue, the coin counter and burst, the stand, a view
// manager, and a settings store over `prefs`. open() runs a shop command as the home screen does.
struct ShopRig {
    struct Finish : GameFramework::CommandsManager::CommandCallback {
        int count = 0;
        void commandFinished(GameFramework::CommandsManager::Command&) override { ++count; }
    };

    // The UI camera comes first because the view manager, the stand and the coin burst are all
    // built from it, and the factory must exist before the stand that takes it by reference. Views
    // are only registered here, not opened.
    ShopRig(engine::World& world, const engine::TemplateRegistry& registry, engine::PreferenceStore& prefs)
        : store(prefs), settings(store) {
        namespace ct = content::templates;
        uiCamera = &world.instantiate(registry.get(ct::kUICamera));
        host = &world.createObject("ShopRigHost").addComponent<engine::Component>();
        factory = world.instantiate(registry.get(ct::kPlayerBallFactory)).getComponent<PlayerBallFactoryScript>();
        path = &world.createObject("Path").addComponent<PathScript>();
        // A straight path of 30 units along z, enough to give the ball a place without a level.
        path->bezierPath.anchors = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f}};
        player = world.instantiate(registry.get(ct::kPlayerBall)).getComponent<PlayerScript>();
        analytics = std::make_unique<RolvexGame::Services::AnalyticsManager>(
            world.engine().system<engine::AnalyticsService>(), RolvexGame::Flow::kShopEventNames);
        auto* ui = uiCamera->getComponent<UICameraScript>();
        views = std::make_unique<GameFramework::Views::DefaultUIViewsManager>(*host, ui->getUICamera(),
                                                                                &uiCamera->transform());
        views->addView(GameConstants::SHOP_VIEW, registry.get(ct::kShopView));
        views->addView(GameConstants::SCORE_VIEW, registry.get(ct::kScoreView));
        platform = std::make_unique<ShopPlatformManager>(registry.get(ct::kShopPlatform), *factory, *ui);
        coins = std::make_unique<RolvexGame::Screens::CoinsRewardEffectManager>(registry.get(ct::kCoinsRewardEffect),
                                                                                uiCamera->transform());
    }

    // Once the scene's objects have started: reads the saved game, places the ball and shows the
    // coin counter.
    void begin() {
        // Loading has to come before onLevelInit(), so that the ball is set up from the saved
        // settings and not from the model's defaults.
        settings.readGameSettings(model.gameSettings);
        playerManager = std::make_unique<PlayerManager>(model, *player, *path, *factory);
        playerManager->onLevelInit();
        GameFramework::Views::openView<RolvexGame::Screens::ScoreView>(
            *views, GameConstants::SCORE_VIEW, std::make_shared<RolvexGame::Screens::ScoreViewData>(model), nullptr,
            GameConstants::SCORE_VIEW_SORTING_LAYER);
    }

    // Needs begin() first, since it dereferences the player manager and the score view. The
    // counter is refreshed because a test may have changed the coins since, for example to 1800
    // directly in the model. Each call replaces the handler and the command, while the finish
    // count carries on.
    void open() {
        scoreView()->refreshScore();
        handler = std::make_shared<RolvexGame::Shop::ShopViewCommandHandler>(settings, *views, *platform, *playerManager,
                                                                             ads, *coins, *analytics);
        command = std::make_shared<RolvexGame::Commands::ShopViewCommand>(model, &shopItems);
        command->initCommand(finish, nullptr);
        handler->execute(command);
    }

    // Valid only once the shop view exists, because the result of the cast is dereferenced
    // unchecked; scoreView() returns null instead.
    RolvexGame::Shop::ShopViewScript& shop() {
        return *dynamic_cast<RolvexGame::Shop::ShopViewScript*>(views->getView(GameConstants::SHOP_VIEW));
    }
    RolvexGame::Screens::ScoreViewScript* scoreView() {
        return dynamic_cast<RolvexGame::Screens::ScoreViewScript*>(views->getView(GameConstants::SCORE_VIEW));
    }
    // Reads into a fresh settings object, so changes made only in the model do not show up here.
    RolvexGame::Model::GameSettings saved() {
        RolvexGame::Model::GameSettings back;
        settings.readGameSettings(back);
        return back;
    }

    // Declaration order matters: settings is constructed from store, and the handler, declared
    // after the managers it is given, is destroyed before them.
    GameFramework::SettingsStore::DefaultSettingsStoreManager store;
    RolvexGame::GameSettingsStore::GameSettingsStoreManager settings;
    RolvexGame::Model::GameModel model;
    // The raw pointers refer to objects that belong to the world, so the rig must not be used
    // after that world is gone.
    engine::SceneObject* uiCamera = nullptr;
    engine::Component* host = nullptr;
    PlayerBallFactoryScript* factory = nullptr;
    PathScript* path = nullptr;
    PlayerScript* player = nullptr;
    std::unique_ptr<RolvexGame::Services::AnalyticsManager> analytics;
    std::unique_ptr<GameFramework::Views::DefaultUIViewsManager> views;
    std::unique_ptr<ShopPlatformManager> platform;
    std::unique_ptr<RolvexGame::Screens::CoinsRewardEffectManager> coins;
    std::unique_ptr<PlayerManager> playerManager;
    ScriptedAds ads;
    RolvexGame::Shop::ShopItemsManager shopItems;
    std::shared_ptr<RolvexGame::Shop::ShopViewCommandHandler> handler;
    std::shared_ptr<RolvexGame::Commands::ShopViewCommand> command;
    Finish finish;
};
