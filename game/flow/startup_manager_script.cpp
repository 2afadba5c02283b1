/*
 * Composes the start-up scene, starts the home music and queues the first commands, with the
 * consent screen ahead of the level load when consent is missing. The install-attribution client
 * is connected at the end of the first frame and again on each return to the foreground.
 */
#include "game/flow/startup_manager_script.h"

#include <stdexcept>

#include "engine/attribution/attribution.h"
#include "engine/engine.h"
#include "framework/commands/default_commands_manager.h"
#include "framework/helpers/helper.h"
#include "game/flow/level_commands.h"
#include "game/flow/scene_builder.h"
#include "game/model/game_constants.h"
#include "game/screens/gdpr/gdpr_view_command.h"
#include "game/sound/game_sounds.h"
#include "game/world/camera/ui_camera_script.h"

using namespace RolvexGame;

// Defined here because the header only forward-declares SceneComposition, and the unique_ptr
// member needs the complete type to destroy it.
StartupManagerScript::StartupManagerScript() = default;
StartupManagerScript::~StartupManagerScript() = default;

void StartupManagerScript::start() {
    UICameraScript* uiCameraScript = world().findComponent<UICameraScript>();
    if (!uiCameraScript) Helper::Log("StartupScene: no object has a UICameraScript, so the consent screen has no camera");

    const Flow::ViewTemplate consent{GameConstants::GDPR_VIEW, gdprViewTemplate};
    scene_ = Flow::composeStartup(*this, gameModel, uiCameraScript, {&consent, 1});
    auto& commandsManager = *scene_->commandsManager;
    Sound::musicPlay(Sound::MUSIC_HOME);

    // Meaningful only after composeStartup, which reads the saved settings into gameModel; before
    // that the flag is still its default, false.
    if (gameModel.gameSettings.acceptedGdpr) {
        commandsManager.execute({std::make_shared<Commands::LevelLoadCommand>(gameModel)});
    } else {
        commandsManager.execute({std::make_shared<Commands::GdprViewCommand>(gameModel),
                                 std::make_shared<Commands::LevelLoadCommand>(gameModel)});
    }
    AttributionConnect();
}

void StartupManagerScript::onApplicationPause(bool isPaused) {
    if (!isPaused) AttributionConnect();
}

void StartupManagerScript::AttributionConnect() {
    try {
        // An invalid_argument ends here as a log line, so start-up carries on without attribution;
        // other exception types pass through.
        engine().system<engine::Attribution>().sharedClient(GameConstants::ATTRIBUTION_API_KEY).connect();
    } catch (const std::invalid_argument& e) {
        Helper::Log(std::string("Install attribution not connected: ") + e.what());
    }
}
