/*
 * Turns the finger's hold signal into a rolling ball in one level scene and reports how the run
 * ended. start() builds the pieces, then the managers that move them, and only then marks the
 * level as playing; update() passes the frame's touch to the ball and then moves the camera. The
 * ball's contacts come back through the two handlers, which take levelState out of LevelPlaying,
 * so a run ends once. Both go through finish(), which hands the outcome to the preview.
 */
#include "content/preview/level_preview_script.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "content/preview/level_preview.h"
#include "content/templates/template_names.h"
#include "engine/content/template_registry.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "framework/helpers/touch_input_manager.h"
#include "framework/views/default_ui_views_manager.h"
#include "game/i18n/language_manager.h"
#include "game/screens/progress/level_progress_view_data.h"
#include "game/screens/progress/level_progress_view_script.h"
#include "game/world/camera/camera_manager.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/goal/goal_manager.h"
#include "game/world/goal/goal_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_ball_factory_script.h"
#include "game/world/player/player_manager.h"
#include "game/world/player/player_script.h"

namespace content::preview {

using RolvexGame::Model::LevelState;

namespace {

// An instance of the named template under `parent`, and the component its root must carry.
template <class T> T& instantiateWith(engine::World& world, const engine::TemplateRegistry& templates,
                                      std::string_view name, const char* component, engine::Transform& parent) {
    engine::SceneObject& object = world.instantiate(templates.get(name), &parent);
    T* found = object.getComponent<T>();
    if (!found) throw std::logic_error("template '" + std::string(name) + "' has no " + component + " on its root");
    return *found;
}

// The number in "Level<N>Scene", shown as the level played; 1 for other names.
int levelNumberOf(const std::string& sceneName) {
    int n = 0;
    // A result of 1 means the number was read; the text after it is not compared, so Level12Scene
    // and Level12Night both give 12. Level0Scene fails the n > 0 test and gives 1.
    if (std::sscanf(sceneName.c_str(), "Level%dScene", &n) == 1 && n > 0) return n;
    return 1;
}

} // namespace

// The destructor takes this count back, so the preview must still exist when the script is
// destroyed.
LevelPreviewScript::LevelPreviewScript(LevelPreview& preview) : preview_(preview) { ++preview_.scripts_; }

LevelPreviewScript::~LevelPreviewScript() { --preview_.scripts_; }

void LevelPreviewScript::start() {
    // Goes back to the beginning of the current frame: with the clock at 5.02 s and a delta of
    // 0.02 s the start is 5.00, and levelTime() already reads 0.02 in this frame.
    startTime_ = engine().time().time() - deltaTime();
    engine::World& w = world();
    const engine::TemplateRegistry& templates = preview_.templates();
    // LevelPreview::start checked that the scene has both.
    pathScript_ = w.findComponent<PathScript>();
    MainCameraScript& mainCamera = *w.findComponent<MainCameraScript>();

    // The same pieces, in the same order, as the game builds for a level.
    playerScript_ =
        &instantiateWith<PlayerScript>(w, templates, content::templates::kPlayerBall, "PlayerScript", transform());
    playerScript_->setCollisionCallback(this);
    auto& factory = instantiateWith<PlayerBallFactoryScript>(w, templates, content::templates::kPlayerBallFactory,
                                                             "PlayerBallFactoryScript", transform());
    goalScript_ = &instantiateWith<GoalScript>(w, templates, content::templates::kGoal, "GoalScript", transform());

    touchInputManager_ = std::make_unique<GameFramework::TouchInput::TouchInputManager>(engine().input());
    playerManager_ = std::make_unique<PlayerManager>(gameModel, *playerScript_, *pathScript_, factory);
    goalManager_ = std::make_unique<GoalManager>(*goalScript_, *pathScript_);
    cameraManager_ = std::make_unique<CameraManager>(mainCamera, gameModel.playerBall);

    goalManager_->onLevelInit();
    playerManager_->onLevelInit();
    cameraManager_->onLevelInit();

    // The progress bar at the top, in the language's own script.
    auto& ui = engine().system<engine::UiSystem>();
    ui.textScript = RolvexGame::Localization::LanguageManager::getInstance().getTextScript();
    ui.sortingLayers().add(std::string(GameFramework::Views::VIEWS_SORTING_LAYER));
    // Set before the view data is made from the model and first shown below, or the bar could open
    // with another number.
    gameModel.gameSettings.levelDisplay = levelNumberOf(preview_.sceneName());
    progressView_ = &instantiateWith<RolvexGame::Screens::LevelProgressViewScript>(
        w, templates, content::templates::kLevelProgressView, "LevelProgressViewScript", transform());
    progressData_ = std::make_shared<RolvexGame::Screens::LevelProgressViewData>(gameModel);
    progressView_->refreshPresentation(progressData_, nullptr);

    // No home screen: the level plays at once.
    gameModel.levelState = LevelState::LevelPlaying;
    playerManager_->onLevelStart();
    // Comes last, when the pointers and managers are all set, so the preview can query a complete
    // script.
    preview_.attach(*this);
}

void LevelPreviewScript::update() {
    held_ = touchInputManager_->getTouchInput();
    playerManager_->updatePlayerBallMovement(held_);
    cameraManager_->updateCameraPosition();
    // Ball and camera go on being updated after the outcome; only the bar keeps its last state.
    if (gameModel.levelState == LevelState::LevelPlaying) progressView_->refreshPresentation(progressData_, nullptr);
}

void LevelPreviewScript::onDestroy() { preview_.detach(*this); }

void LevelPreviewScript::handleLevelFailed(BaseEnemyScript& enemyScript) {
    // The first ending counts: if the ball touches two obstacles in one frame, the second call
    // finds LevelFailed and returns. The state changes before the managers are told, so a contact
    // raised during their calls is dropped as well.
    if (gameModel.levelState != LevelState::LevelPlaying) return;
    gameModel.levelState = LevelState::LevelFailed;
    playerManager_->onLevelFailed();
    enemyScript.handlePlayerDead();
    finish(false, "hit '" + enemyScript.sceneObject().name() + "'", LevelPreview::RESTART_AFTER_FAILURE);
}

void LevelPreviewScript::handleLevelCompleted() {
    if (gameModel.levelState != LevelState::LevelPlaying) return;
    gameModel.levelState = LevelState::LevelCompleted;
    playerManager_->onLevelCompleted();
    goalManager_->onLevelCompleted();
    cameraManager_->onLevelCompleted();
    finish(true, {}, LevelPreview::RESTART_AFTER_CELEBRATION);
}

// The subtraction is done in double and narrowed afterwards, so a short level time keeps its
// precision even when the engine's clock has grown large.
float LevelPreviewScript::levelTime() const { return static_cast<float>(engine().time().time() - startTime_); }

// Zero until start() has made the player manager, so it can be asked before the first frame.
float LevelPreviewScript::distance() const {
    return playerManager_ ? playerManager_->ballMoveSimulation.distanceTravelled : 0.0f;
}

float LevelPreviewScript::speed() const { return playerManager_ ? playerManager_->ballMoveSimulation.currentSpeed : 0.0f; }

void LevelPreviewScript::finish(bool won, std::string cause, float restartAfter) {
    LevelOutcome outcome;
    outcome.won = won;
    outcome.time = levelTime();
    outcome.distance = distance();
    outcome.pathLength = pathScript_->getPathLength();
    outcome.cause = std::move(cause);
    // When report() answers false nothing is scheduled and the level stays in its ended state.
    // Otherwise the wait is 1 s after a loss and 3 s after a win.
    if (preview_.report(*this, std::move(outcome)))
        invokeAfter(restartAfter, [this] { world().loadScene(preview_.sceneName()); });
}

} // namespace content::preview
