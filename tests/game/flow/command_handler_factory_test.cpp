#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/flow/game_command_handler_factory.h"
#include "game/flow/level_commands.h"
#include "game/flow/level_lifecycle_handlers.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/screens/gdpr/gdpr_view_command_handler.h"
#include "game/screens/home/home_view_command.h"

namespace {

using namespace RolvexGame;

// The start-up scene's factory: it has the settings, the views, the application and the world,
// and binds what they can run. Every command gets a handler of its own, and one the scene has no
// handler for ends its sequence with a line that names it.
TEST(CommandHandlerFactory, AStartupSceneRunsConsentAndTheLoadAndNamesWhatItCannotRun) {
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
    engine::Engine engine;
    GameFramework::SettingsStore::DefaultSettingsStoreManager store{engine.preferences()};
    GameSettingsStore::GameSettingsStoreManager settings{store};
    auto& host = engine.world().createObject("Host").addComponent<engine::Component>();
    GameFramework::Views::DefaultUIViewsManager views{host, nullptr};
    CommandHandlerFactory::GameCommandHandlerFactory factory;
    factory.init(CommandHandlerFactory::SceneManagers{settings, views, engine.application(), engine.world()});
    Model::GameModel model;

    auto consent = std::make_shared<Commands::GdprViewCommand>(model);
    auto first = factory.createCommandHandler(consent);
    auto second = factory.createCommandHandler(consent);
    EXPECT_NE(dynamic_cast<CommandHandlers::GdprViewCommandHandler*>(first.get()), nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<CommandHandlers::LevelLoadCommandHandler*>(
                  factory.createCommandHandler(std::make_shared<Commands::LevelLoadCommand>(model)).get()),
              nullptr);

    EXPECT_EQ(factory.createCommandHandler(std::make_shared<Commands::HomeViewCommand>(model, nullptr)), nullptr);
    EXPECT_EQ(factory.createCommandHandler(nullptr), nullptr);
    const auto lines = engine::Log::recent();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "No handler for HomeViewCommand: this scene binds none to it; its sequence ends here"),
              1);
    engine::Log::setQuiet(false);
}

} // namespace
