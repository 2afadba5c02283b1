#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/level_registries.h"
#include "content/templates/template_names.h"
#include "engine/analytics/analytics_service.h"
#include "engine/core/locator.h"
#include "engine/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "framework/commands/default_commands_manager.h"
#include "framework/helpers/vibrations_manager.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/flow/scene_builder.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_model.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/coins/coins_reward_effect.h"
#include "game/screens/screens.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

namespace screentest {

constexpr float kFrame = 1.0f / 60.0f;

// A rewarded-video service the test drives: it remembers who asked last, and pays only when told.
struct FakeAds : RolvexGame::Services::AdsManager {
    std::weak_ptr<RolvexGame::Services::RewardedVideoCallback> requester;
    int requests = 0;
    bool loaded = true;

    void showRewardedVideo(std::shared_ptr<RolvexGame::Services::RewardedVideoCallback> callback) override {
        ++requests;
        requester = callback;
        if (!loaded) requester.reset();  // nothing to show: the requester hears nothing
    }
    void handlePause(bool) override {}
    bool isRewardedVideoAvailable() const override { return loaded; }
    // The player watched to the end.
    void earn() {
        if (auto r = requester.lock()) r->handleRewardedVideoComplete();
    }
};

// A command that marks where a sequence got to: it finishes at once, counting its runs.
struct Next : GameFramework::CommandsManager::Command {};

// Runs the commands it is given with handlers made by `make`; Next with a counter; anything else
// it records and drops (the consent and shop sequences the home screen starts).
struct Factory : GameFramework::CommandsManager::CommandHandlerFactory {
    std::function<std::shared_ptr<GameFramework::CommandsManager::CommandHandler>()> make;
    int nextRuns = 0;
    std::vector<std::shared_ptr<GameFramework::CommandsManager::Command>> dropped;

    struct NextHandler : GameFramework::CommandsManager::CommandHandler {
        int& runs;
        explicit NextHandler(int& runs) : runs(runs) {}
        void execute(std::shared_ptr<GameFramework::CommandsManager::Command> command) override {
            ++runs;
            command->commandFinished();
        }
    };
    std::shared_ptr<GameFramework::CommandsManager::CommandHandler> createCommandHandler(
        const std::shared_ptr<GameFramework::CommandsManager::Command>& command) override {
        if (dynamic_cast<Next*>(command.get())) return std::make_shared<NextHandler>(nextRuns);
        if (make) {
            auto handler = make();
            make = nullptr;  // one handler: the command under test
            return handler;
        }
        dropped.push_back(command);
        return nullptr;
    }
};

struct Host : engine::Component {};

// A level's screens, headless: the real templates under a UI camera, the real view manager,
// settings in memory, recorded haptics, analytics and links, a fake video service.
struct ScreenWorld {
    content::LevelRegistries r;
    engine::Engine engine;
    engine::World& world = engine.world();
    engine::RecordingHaptics haptics;
    engine::Locator<engine::Haptics>::Scoped provideHaptics{haptics};
    Host& host = world.createObject("Game Manager").addComponent<Host>();
    engine::Camera& camera = world.createObject("UI Camera").addComponent<engine::Camera>();
    GameFramework::Views::DefaultUIViewsManager views{host, &camera, &camera.transform()};
    GameFramework::SettingsStore::DefaultSettingsStoreManager settingsStore{engine.preferences()};
    RolvexGame::GameSettingsStore::GameSettingsStoreManager store{settingsStore};
    RolvexGame::Services::AnalyticsManager analytics{engine.system<engine::AnalyticsService>(), RolvexGame::Flow::kShopEventNames};
    RolvexGame::Screens::CoinsRewardEffectManager coins{r.templates.get(content::templates::kCoinsRewardEffect),
                                                        camera.transform()};
    FakeAds ads;
    Factory factory;
    GameFramework::CommandsManager::DefaultCommandsManager commands{factory};
    RolvexGame::Model::GameModel model;
    std::unique_ptr<PlayerManager> player_;
    const RolvexGame::Localization::LanguageTexts& texts =
        RolvexGame::Localization::LanguageManager::getInstance().getLanguageTexts();

    ScreenWorld() {
        engine::Log::setQuiet(true);
        engine::Log::clearRecent();
        engine.input().setScreenSize({720, 1280});
        for (const auto& screen : RolvexGame::Screens::kScreens)
            if (const engine::Template* t = r.templates.find(screen.templateName)) views.addView(screen.viewKey, *t);
        store.readGameSettings(model.gameSettings);
        GameFramework::Vibrations::VibrationsManager::setVibrations(true);
    }
    ~ScreenWorld() { engine::Log::setQuiet(false); }

    // The ball on a straight path, made on first use, for the screens that start or continue play.
    PlayerManager& playerManager() {
        if (!player_) {
            PathScript& path = world.createObject("Path").addComponent<PathScript>();
            path.bezierPath.anchors = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 60.0f}};
            auto& ball = *world.instantiate(r.templates.get(content::templates::kPlayerBall)).getComponent<PlayerScript>();
            auto& balls = *world.instantiate(r.templates.get(content::templates::kPlayerBallFactory))
                               .getComponent<PlayerBallFactoryScript>();
            frames(1);
            player_ = std::make_unique<PlayerManager>(model, ball, path, balls);
            player_->onLevelInit();
        }
        return *player_;
    }

    // Runs `command` through the pipeline with `handler`, followed by a Next.
    template <class Handler, class Command>
    std::shared_ptr<Handler> run(std::shared_ptr<Handler> handler, std::shared_ptr<Command> command) {
        factory.make = [handler] { return handler; };
        commands.execute({command, std::make_shared<Next>()});
        return handler;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // A finger down and up on the named object, as a `T tap NAME` script line does; false when no
    // active object has that name.
    bool tap(const std::string& name) {
        std::optional<engine::Vec2> at = engine.system<engine::UiSystem>().findCenter(name);
        if (!at) return false;
        tapAt(*at);
        return true;
    }
    void tapAt(engine::Vec2 at) {
        engine.input().press(engine::Input::kScript, at);
        frames(1);
        engine.input().release(engine::Input::kScript);
        frames(1);
    }
    bool shown(const std::string& name) { return engine.system<engine::UiSystem>().findCenter(name).has_value(); }
    bool open(std::string_view key) {
        const auto& open = views.getOpenViews();
        GameFramework::Views::UIView* view = views.getView(key);
        return view && std::find(open.begin(), open.end(), view) != open.end();
    }
    int order(std::string_view key) { return views.getView(key)->getComponent<engine::Canvas>()->sortingOrder; }
    // The settings as stored, not as the model holds them.
    RolvexGame::Model::GameSettings stored() {
        RolvexGame::Model::GameSettings s;
        return store.readGameSettings(s);
    }
    int played(engine::HapticImpact impact) const {
        return static_cast<int>(std::count(haptics.played().begin(), haptics.played().end(), impact));
    }
};

} // namespace screentest
