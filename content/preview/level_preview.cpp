/*
 * Plays one level from its scene file without the rest of the game's flow and records how the run
 * ended. A scene source owned by the engine builds the scene and makes the preview the driver of
 * each GameManagerScript in it. Those scripts then call back when the level loads, fails,
 * completes, breaks or ends, and the preview keeps the current level, the outcome and a count of
 * scripts still tied to it. start() loads the scene, after which either the caller runs the engine
 * and runs restart by themselves, or runPreviewHeadless() steps frames until there is a result.
 */
#include "content/preview/level_preview.h"

#include <cstdio>
#include <stdexcept>
#include <vector>
#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/loop.h"
#include "engine/scene/scene.h"
#include "framework/helpers/helper.h"
#include "game/flow/game_manager_script.h"
#include "game/world/camera/main_camera_script.h"
#include "game/world/enemies/base_enemy_script.h"
#include "game/world/path/path_script.h"
#include "game/world/player/player_manager.h"

namespace content::preview {

std::string LevelOutcome::describe() const {
    if (won) return fmt::format("won in {:.1f} s, distance {:.1f} of {:.1f}", time, distance, pathLength);
    std::string line = fmt::format("lost at {:.1f} s, distance {:.1f} of {:.1f}", time, distance, pathLength);
    if (!cause.empty()) line += " (" + cause + ")";
    return line;
}

namespace {

// The number in "Level<N>Scene", shown as the level played; 1 for other names.
int levelNumberOf(const std::string& sceneName) {
    int n = 0;
    // "Level12Scene" gives 12, while "Level0Scene" and "Bonus" fall back to 1.
    if (std::sscanf(sceneName.c_str(), "Level%dScene", &n) == 1 && n > 0) return n;
    return 1;
}

} // namespace

// The level's scene files, whose GameManagerScript the preview drives. One per engine, owned by
// the engine, so the world never holds a source that is gone; a preview attaches to it while it
// lives.
class LevelPreview::Source final : public engine::EngineSystem, public engine::SceneSource {
public:
    explicit Source(engine::Engine& engine) { engine.world().addSceneSource(*this); }

    // One preview is served at a time: attaching another replaces the earlier one and its files.
    void attach(LevelPreview& preview, std::filesystem::path folder, const engine::ComponentRegistry& components,
                const engine::TemplateRegistry& templates) {
        preview_ = &preview;
        files_ = std::make_unique<engine::FileSceneSource>(std::move(folder), components, templates);
    }
    void detach(const LevelPreview& preview) {
        // An older preview may be destroyed after a newer one has attached; without this test it
        // would cut off the newer one.
        if (preview_ != &preview) return;
        preview_ = nullptr;
        files_.reset();
    }

    engine::SceneBuilder prepare(const std::string& name) override {
        // An empty builder means this source has nothing for the name, either because no preview
        // is attached or because its folder lacks the scene.
        if (!preview_) return {};
        engine::SceneBuilder build = files_->prepare(name);
        if (!build) return {};
        // The builder holds the preview pointer taken now, not the one attached when it runs, so
        // the preview has to outlive the build.
        return [build = std::move(build), preview = preview_, name](engine::World& world, engine::Scene& scene) {
            // The objects must exist before the scripts can be searched for and given their
            // driver.
            build(world, scene);
            std::vector<GameManagerScript*> levels;
            for (const auto& root : scene.roots()) root->getComponentsInChildren<GameManagerScript>(levels, true);
            if (levels.empty()) throw engine::SceneError(name + ".json: no object has a GameManagerScript");
            for (GameManagerScript* level : levels) {
                level->setDriver(preview);
                // Counts scripts that hold a pointer to the preview. levelEnded() takes each one
                // off again, and the destructor reads what is left.
                ++preview->scripts_;
            }
        };
    }

    // Valid only while a preview is attached, since detach() drops the files.
    const engine::FileSceneSource& files() const { return *files_; }

private:
    LevelPreview* preview_ = nullptr;
    std::unique_ptr<engine::FileSceneSource> files_;
};

LevelPreview::LevelPreview(engine::Engine& engine, const engine::ComponentRegistry& components,
                           const engine::TemplateRegistry& templates, std::filesystem::path contentDir,
                           std::string sceneName)
    : engine_(engine), templates_(templates), sceneName_(std::move(sceneName)), source_(engine.system<Source>()) {
    source_.attach(*this, std::move(contentDir), components, templates);
}

LevelPreview::~LevelPreview() {
    // Detaching comes first so that no further scene can be prepared for this preview. Unloading
    // then removes the scripts that still have it as their driver, before they could call into a
    // destroyed object.
    source_.detach(*this);
    if (scripts_ > 0) engine_.world().unloadAll();
}

void LevelPreview::start() {
    const std::filesystem::path file = source_.files().fileFor(sceneName_);
    // Checked before loading so that a wrong name or folder is reported with both spelled out.
    if (file.empty() || !std::filesystem::is_regular_file(file))
        throw engine::SceneError("no scene file for '" + sceneName_ + "' in " + source_.files().folder().string());
    engine_.world().loadSceneNow(sceneName_);
    const std::string fileName = file.filename().string();
    // The path and camera can be looked for only once the scene's objects exist, hence after the
    // load.
    if (!engine_.world().findComponent<PathScript>())
        throw engine::SceneError(fileName + ": no object has a PathScript, so the level has no path");
    if (!engine_.world().findComponent<MainCameraScript>())
        throw engine::SceneError(fileName + ": no object has a MainCameraScript, so the level has no camera");
}

// Begins a run, both on the first load and after each restart. The old outcome is cleared before
// startLevel(), because finish() ignores a level that already has one, and the level number is set
// first so the level starts with it.
void LevelPreview::levelLoaded(GameManagerScript& level) {
    level_ = &level;
    ++runs_;
    outcome_.reset();
    // No home screen: the level plays at once, numbered after its scene.
    level.gameModel.gameSettings.level = levelNumberOf(sceneName_);
    level.gameModel.gameSettings.levelDisplay = level.gameModel.gameSettings.level;
    level.startLevel();
}

void LevelPreview::levelFailed(GameManagerScript& level, BaseEnemyScript& enemyScript) {
    finish(level, false, "hit '" + enemyScript.sceneObject().name() + "'", RESTART_AFTER_FAILURE);
}

void LevelPreview::levelCompleted(GameManagerScript& level) { finish(level, true, {}, RESTART_AFTER_CELEBRATION); }

// Records the problem directly instead of through finish(), which would read the path and time of
// a level that could not be set up. It counts as a run, but nothing is logged and no restart is
// planned.
void LevelPreview::levelBroken(GameManagerScript& level, const std::string& problem) {
    level_ = &level;
    ++runs_;
    LevelOutcome outcome;
    outcome.cause = problem;
    outcome_ = std::move(outcome);
}

void LevelPreview::levelEnded(GameManagerScript& level) {
    --scripts_;
    // Compared first, because a newer level may already have taken its place and must stay
    // current.
    if (level_ == &level) level_ = nullptr;
}

void LevelPreview::finish(GameManagerScript& level, bool won, std::string cause, float restartAfter) {
    // Only the current level's first result counts. A ball that touches an enemy after winning,
    // for example, does not turn the win into a loss.
    if (&level != level_ || outcome_) return;
    LevelOutcome outcome;
    outcome.won = won;
    outcome.time = level.levelTime();
    outcome.distance = distanceOf(level);
    outcome.pathLength = level.pathScript()->getPathLength();
    outcome.cause = std::move(cause);
    // Logged before the move on the next line, which would leave the cause text empty.
    Helper::Log(sceneName_ + ": " + outcome.describe());
    outcome_ = std::move(outcome);
    if (!restarts_) return;
    // Loading the same name again goes back through the source's prepare(), so the new scripts get
    // this driver too. The name is copied, so the callback does not read it from the preview.
    level.invokeAfter(restartAfter, [&level, name = sceneName_] { level.world().loadScene(name); });
}

// Gives 0 while the level has no player manager, so it can be asked at any point in a run.
float distanceOf(const GameManagerScript& level) {
    return level.playerManager() ? level.playerManager()->ballMoveSimulation.distanceTravelled : 0.0f;
}

float speedOf(const GameManagerScript& level) {
    return level.playerManager() ? level.playerManager()->ballMoveSimulation.currentSpeed : 0.0f;
}

// Does not load the scene itself: call start() first, or the result is "the level never started".
// Any afterFrame the caller put in the loop options is replaced.
LevelOutcome runPreviewHeadless(engine::Engine& engine, LevelPreview& preview, engine::LoopOptions loop) {
    if (!loop.script) throw std::invalid_argument("runPreviewHeadless needs scripted input");
    engine::ScriptedInput& script = *loop.script;
    // With restarts on, a finished level would plan a reload; here the first outcome is the
    // answer. The setting stays off afterwards.
    preview.setRestarts(false);
    std::optional<LevelOutcome> stopped;
    // Describes a level that neither won nor lost. Unlike finish(), it accepts a level without a
    // path and reports a length of 0.
    auto standing = [&](const GameManagerScript& level, std::string cause) {
        LevelOutcome o;
        o.time = level.levelTime();
        o.distance = distanceOf(level);
        o.pathLength = level.pathScript() ? level.pathScript()->getPathLength() : 0.0f;
        o.cause = std::move(cause);
        return o;
    };
    loop.fixedStep = true;
    loop.afterFrame = [&](engine::Engine&) {
        // Tested before the standstill check, so a real win or loss is preferred to "stood still".
        // Returning false ends the run.
        if (preview.outcome()) return false;
        const GameManagerScript* level = preview.level();
        // Nothing left to press and the ball at rest: it will never move again.
        if (level && script.finished() && !level->held() && speedOf(*level) == 0.0f) {
            stopped = standing(*level, "stood still with no more input");
            return false;
        }
        return true;
    };
    engine::runHeadless(engine, loop);
    // The order matters: a real result first, then a standstill, then a level still going when the
    // frames ran out. The level is asked for again here because it may have changed during the
    // run.
    if (preview.outcome()) return *preview.outcome();
    if (stopped) return *stopped;
    if (const GameManagerScript* level = preview.level()) return standing(*level, "ran out of frames");
    LevelOutcome none;
    none.cause = "the level never started";
    return none;
}

} // namespace content::preview
