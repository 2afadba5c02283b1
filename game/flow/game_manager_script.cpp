/*
 * Carries one level scene from its first frame to its outcome. start() has compose() find the path
 * and cameras already in the scene, instantiate the ball, factory and goal, and hand everything to
 * Flow::composeLevel, whose result in scene_ holds the managers that the other methods use. Until
 * scene_ is set, update(), startLevel() and the outcome handlers return at once.
 * gameModel.levelState orders the rest: LevelLoaded allows startLevel(), LevelPlaying turns on the
 * progress refresh, and a repeated outcome is dropped. A driver replaces the home screen and the
 * outcome sequences.
 */
#include "game/flow/game_manager_script.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/trigger_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/commands/default_commands_manager.h"
#include "framework/helpers/helper.h"
#include "framework/helpers/touch_input_manager.h"
#include "framework/helpers/vibrations_manager.h"
#include "framework/settings/default_settings_store_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/flow/level_commands.h"
#include "game/flow/level_driver.h"
#include "game/flow/level_scenes.h"
#include "game/flow/scene_builder.h"
#include "game/model/game_constants.h"
#include "game/model/game_settings_store_manager.h"
#include "game/screens/completed/level_completed_view_command.h"
#include "game/screens/failed/level_failed_view_command.h"
#include "game/screens/home/home_view_command.h"
#include "game/screens/pause/pause_view_command.h"
#include "game/screens/progress/level_progress_view_data.h"
#include "game/screens/rate/rate_view_command.h"
#include "game/screens/screens.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/camera/ui_camera_script.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"
#include "game/world/trigger_layers.h"
#include "services/ads_manager.h"

using namespace RolvexGame;
using GameFramework::CommandsManager::Command;
using GameFramework::Vibrations::VibrationsManager;
using Model::LevelState;

namespace {

// An instance of `tmpl` under `parent` and the T on its root. The field's declaration (flow
// registry) has checked that the root carries one before the scene was built.
template <class T> T& instantiateWith(engine::World& world, const engine::Template& tmpl, std::string_view field,
                                      engine::Transform& parent) {
    engine::SceneObject& object = world.instantiate(tmpl, &parent);
    if (T* found = object.getComponent<T>()) return *found;
    throw std::logic_error("GameManagerScript." + std::string(field) + ": template '" + tmpl.name +
                           "' was not checked against its declaration");
}

} // namespace

// Defined here because scene_ is a unique_ptr to a type the header only forward-declares; its
// deleter needs the full SceneComposition from scene_builder.h.
GameManagerScript::GameManagerScript() = default;
GameManagerScript::~GameManagerScript() = default;

void GameManagerScript::awake() { VibrationsManager::initialize(); }

void GameManagerScript::onDisable() { VibrationsManager::release(); }

void GameManagerScript::onDestroy() {
    // The pause belongs to this level: the next scene starts with its time running.
    engine().setGameTimeStopped(false);
    if (driver_) driver_->levelEnded(*this);
}

void GameManagerScript::onApplicationPause(bool isPaused) {
    if (scene_) scene_->adsManager->handlePause(isPaused);
}

PlayerManager* GameManagerScript::playerManager() const { return scene_ ? scene_->playerManager.get() : nullptr; }
GoalManager* GameManagerScript::goalManager() const { return scene_ ? scene_->goalManager.get() : nullptr; }
CameraManager* GameManagerScript::cameraManager() const { return scene_ ? scene_->cameraManager.get() : nullptr; }

GameFramework::Views::UIViewsManager* GameManagerScript::uiViewsManager() const {
    return scene_ ? scene_->uiViewsManager.get() : nullptr;
}

GameSettingsStore::GameSettingsStoreManager* GameManagerScript::gameSettingsStoreManager() const {
    return scene_ ? scene_->gameSettingsStoreManager.get() : nullptr;
}

GameFramework::CommandsManager::CommandsManager* GameManagerScript::commandsManager() const {
    return scene_ ? scene_->commandsManager.get() : nullptr;
}

float GameManagerScript::levelTime() const { return static_cast<float>(engine().time().time() - startTime_); }

void GameManagerScript::start() {
    // Backdated by one delta so that the first frame counts in full: at time 10.00 with a delta of
    // 0.02 the start is 9.98, and levelTime() reads 0.02 within this frame.
    startTime_ = engine().time().time() - deltaTime();
    if (!compose()) return;
    if (driver_) driver_->levelLoaded(*this);
}

bool GameManagerScript::compose() {
    engine::Engine& e = engine();
    engine::World& w = world();
    Helper::Log(e.application().companyName() + " " + e.application().productName());
    e.time().setTargetFrameRate(60);
    configureTriggerLayers(e.system<engine::TriggerSystem>());

    pathScript_ = w.findComponent<PathScript>();
    MainCameraScript* mainCameraScript = w.findComponent<MainCameraScript>();
    UICameraScript* uiCameraScript = w.findComponent<UICameraScript>();
    // The comma operator runs abandon() and then yields false. All three checks come before the
    // first instantiate, so a scene without a path or camera gets no ball, factory or goal.
    if (!pathScript_) return abandon("no object has a PathScript, so the level has no path"), false;
    if (!mainCameraScript) return abandon("no object has a MainCameraScript, so the level has no camera"), false;
    if (!uiCameraScript) return abandon("no object has a UICameraScript, so the screens have no camera"), false;

    playerScript_ = &instantiateWith<PlayerScript>(w, playerBallTemplate, "playerBallTemplate", transform());
    // From here the ball's contacts come back as handleLevelFailed and handleLevelCompleted; until
    // scene_ is assigned below, both ignore them.
    playerScript_->setCollisionCallback(this);
    auto* playerBallFactoryScript =
        &instantiateWith<PlayerBallFactoryScript>(w, playerBallFactoryTemplate, "playerBallFactoryTemplate", transform());
    goalScript_ = &instantiateWith<GoalScript>(w, goalTemplate, "goalTemplate", transform());

    std::vector<Flow::ViewTemplate> views;
    // kScreenTemplateFields is generated from screens.inc in the order of kScreens, so index i
    // picks the key and the template field of the same screen. Reordering one table alone would
    // pair templates with the wrong keys.
    for (std::size_t i = 0; i < Screens::kScreens.size(); ++i) {
        const Screens::Screen& screen = Screens::kScreens[i];
        const engine::Template& viewTemplate = this->*kScreenTemplateFields[i];
        views.push_back({screen.viewKey, viewTemplate});
        // A designer's preview plays without screens; the game needs every one of them.
        if (!driver_ && !viewTemplate.build)
            Helper::Log(sceneName() + ": GameManagerScript." + std::string(screen.field) + " names no template, so the '" +
                        std::string(screen.viewKey) + "' screen never opens");
    }
    scene_ = Flow::composeLevel(*this, gameModel,
                                {*pathScript_, *mainCameraScript, *uiCameraScript, *playerScript_,
                                 *playerBallFactoryScript, *goalScript_, shopPlatformTemplate, coinsRewardEffectTemplate},
                                views);
    progressViewData_ = std::make_shared<Screens::LevelProgressViewData>(gameModel);

    if (!driver_)
        scene_->commandsManager->execute({std::make_shared<Commands::HomeViewCommand>(gameModel, scene_->shopItemsManager.get())});
    // Set before start() calls the driver's levelLoaded, because startLevel() accepts only this
    // state and a driver may call it from there.
    gameModel.levelState = LevelState::LevelLoaded;
    return true;
}

std::string GameManagerScript::sceneName() const {
    const engine::Scene* scene = sceneObject().scene();
    return scene ? scene->name() : sceneObject().name();
}

// Runs while scene_ is still null. With a driver the problem is only reported and the saved
// settings stay untouched. Without one the save moves on before the next scene loads, so a restart
// does not come back to the broken level.
void GameManagerScript::abandon(const std::string& problem) {
    const std::string where = sceneName();
    if (driver_) {
        Helper::Log(where + ": " + problem);
        driver_->levelBroken(*this, problem);
        return;
    }
    Helper::Log(where + ": " + problem + "; going on with the next level");
    {
        GameFramework::SettingsStore::DefaultSettingsStoreManager store(engine().preferences());
        GameSettingsStore::GameSettingsStoreManager settings(store);
        Model::GameSettings gameSettings;
        settings.readGameSettings(gameSettings);
        // A number outside the range counts as level 1 before stepping on: a saved 7 leads to 8, a
        // saved 0 to 2, and the last level wraps to 1.
        gameSettings.level = Flow::nextLevel(Flow::isLevelNumber(gameSettings.level) ? gameSettings.level : 1);
        settings.saveGameSettings(gameSettings);
        Flow::startLevelLoad(world(), settings, gameSettings);
    }
}

// Back (Escape, a pad's B or Start) goes to the topmost screen that has a back; with none, and
// with P, the game pauses. While it is paused either resumes.
void GameManagerScript::answerKeys() {
    engine::Input& input = engine().input();
    // Both keys are consumed before the test; joined in one || condition, a frame with both
    // pressed would leave the pause key unread.
    const bool back = input.consumeKey(engine::KeyAction::Back);
    const bool pause = input.consumeKey(engine::KeyAction::Pause);
    if (!back && !pause) return;
    // This branch returns whatever back() answers, so a key press during a pause never issues a
    // second pause command.
    if (engine().gameTimeStopped()) {
        scene_->uiViewsManager->back();
        return;
    }
    if (back && scene_->uiViewsManager->back()) return;
    scene_->commandsManager->execute({std::make_shared<Commands::PauseViewCommand>(gameModel)});
}

void GameManagerScript::update() {
    if (!scene_) return;
    // A preview or proof has no screens to pause under.
    if (!driver_) answerKeys();
    // Input, ball, camera in that order: the ball moves by this frame's hold, and the camera,
    // built over the model's playerBall, comes after that move.
    held_ = scene_->touchInputManager->getTouchInput();
    scene_->playerManager->updatePlayerBallMovement(held_);
    scene_->cameraManager->updateCameraPosition();
    if (gameModel.levelState == LevelState::LevelPlaying) {
        if (GameFramework::Views::UIView* view = scene_->uiViewsManager->getView(GameConstants::LEVEL_PROGRESS_VIEW))
            view->refreshPresentation(progressViewData_, nullptr);
    }
}

// Works once per load: the state leaves LevelLoaded at the end, so a second call does nothing. It
// changes last, so the refresh in update() begins only after the view has been opened.
void GameManagerScript::startLevel() {
    if (!scene_ || gameModel.levelState != LevelState::LevelLoaded) return;
    scene_->uiViewsManager->openView(GameConstants::LEVEL_PROGRESS_VIEW, progressViewData_, nullptr);
    scene_->playerManager->onLevelStart();
    gameModel.levelState = LevelState::LevelPlaying;
}

// A touch after the first is dropped, because LevelFailedCommandHandler sets LevelFailed before
// anything else reacts.
void GameManagerScript::handleLevelFailed(BaseEnemyScript& enemyScript) {
    if (!scene_ || gameModel.levelState == LevelState::LevelFailed) return;
    if (driver_) {
        scene_->commandsManager->execute({std::make_shared<Commands::LevelFailedCommand>(gameModel, &enemyScript)});
        driver_->levelFailed(*this, enemyScript);
        return;
    }
    // The load step comes last because its handler decides by the model: after a failure, Continue
    // stays in this scene and any other option loads the level again.
    scene_->commandsManager->execute({
        std::make_shared<Commands::LevelFailedCommand>(gameModel, &enemyScript),
        std::make_shared<Commands::LevelFailedViewCommand>(gameModel, &enemyScript),
        std::make_shared<Commands::LevelLoadCommand>(gameModel),
    });
}

// The first command marks the level completed and the load command reads that mark to advance, so
// their order fixes the outcome. With a driver no load command is issued from here.
void GameManagerScript::handleLevelCompleted() {
    if (!scene_ || gameModel.levelState == LevelState::LevelCompleted) return;
    if (driver_) {
        scene_->commandsManager->execute({std::make_shared<Commands::LevelCompletedCommand>(gameModel)});
        driver_->levelCompleted(*this);
        return;
    }
    scene_->commandsManager->execute({
        std::make_shared<Commands::LevelCompletedCommand>(gameModel),
        std::make_shared<Commands::LevelCompletedViewCommand>(gameModel),
        std::make_shared<Commands::RateViewCommand>(gameModel),
        std::make_shared<Commands::LevelLoadCommand>(gameModel),
    });
}
