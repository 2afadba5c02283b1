#include "game/flow/startup_manager_script.h"
#include "game/flow/level_commands.h"

#include <stdexcept>

#include "engine/attribution/attribution.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "framework/commands/default_commands_manager.h"
#include "framework/helpers/helper.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/flow/game_command_handler_factory.h"
#include "game/i18n/language_manager.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/sound/game_sounds.h"
#include "game/world/camera/ui_camera_script.h"

using namespace RolvexGame;

StartupManagerScript::StartupManagerScript() = default;
StartupManagerScript::~StartupManagerScript() = default;

void StartupManagerScript::start() {
    engine::Engine& e = engine();
    UICameraScript* uiCameraScript = world().findComponent<UICameraScript>();
    if (!uiCameraScript) Helper::Log("StartupScene: no object has a UICameraScript, so the consent screen has no camera");

    settingsStoreManager_ = std::make_unique<GameFramework::SettingsStore::DefaultSettingsStoreManager>(e.preferences());
    gameSettingsStoreManager_ = std::make_unique<GameSettingsStore::GameSettingsStoreManager>(*settingsStoreManager_);
    e.system<engine::UiSystem>().textScript = Localization::LanguageManager::getInstance().getTextScript();
    uiViewsManager_ = std::make_unique<GameFramework::Views::DefaultUIViewsManager>(
        *this, uiCameraScript ? uiCameraScript->getUICamera() : nullptr,
        uiCameraScript ? &uiCameraScript->transform() : nullptr);
    uiViewsManager_->addView(GameConstants::GDPR_VIEW, gdprViewTemplate);
    gameModel.gameSettings = gameSettingsStoreManager_->readGameSettings(gameModel.gameSettings);
    Sound::applySwitches(gameModel.gameSettings);
    Sound::musicPlay(Sound::MUSIC_HOME);

    commandHandlerFactory_ = std::make_unique<CommandHandlerFactory::GameCommandHandlerFactory>();
    CommandHandlerFactory::Managers managers;
    managers.gameSettingsStoreManager = gameSettingsStoreManager_.get();
    managers.uiViewsManager = uiViewsManager_.get();
    managers.application = &e.application();
    managers.world = &world();
    commandHandlerFactory_->init(managers);
    commandsManager_ = std::make_unique<GameFramework::CommandsManager::DefaultCommandsManager>(*commandHandlerFactory_);

    if (gameModel.gameSettings.acceptedGdpr) {
        commandsManager_->execute({std::make_shared<Commands::LevelLoadCommand>(gameModel)});
    } else {
        commandsManager_->execute({std::make_shared<Commands::GdprViewCommand>(gameModel),
                                   std::make_shared<Commands::LevelLoadCommand>(gameModel)});
    }
    AttributionConnect();
}

void StartupManagerScript::onApplicationPause(bool isPaused) {
    if (!isPaused) AttributionConnect();
}

void StartupManagerScript::AttributionConnect() {
    try {
        engine().system<engine::Attribution>().sharedClient(GameConstants::ATTRIBUTION_API_KEY).connect();
    } catch (const std::invalid_argument& e) {
        Helper::Log(std::string("Install attribution not connected: ") + e.what());
    }
}
