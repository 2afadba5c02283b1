#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/platform/loop.h"
#include "engine/scene/world.h"
#include "game/flow/level_driver.h"

namespace engine {
class ComponentRegistry;
class Engine;
class TemplateRegistry;
} // namespace engine

namespace content::preview {

// How one run of a level ended.
struct LevelOutcome {
    bool won = false;
    float time = 0.0f;        // seconds of game time from the level's first frame
    float distance = 0.0f;    // travelled along the path
    float pathLength = 0.0f;
    std::string cause;        // why a lost run ended: the obstacle hit, or that it stood still

    // "won in 23.4 s, distance 187.2 of 187.2" or "lost at 12.1 s, distance 80.3 of 187.2 (hit 'Bar 3')".
    std::string describe() const;
};

// Plays one level scene without the game's screens, through the level's own GameManagerScript:
// the level starts at once and the ball rolls while the finger is down; touching an obstacle
// explodes the ball and restarts the level a second later; reaching the goal celebrates and
// restarts after the celebration. The player's saved game is never read or written.
class LevelPreview final : public LevelDriver {
public:
    static constexpr float RESTART_AFTER_FAILURE = 1.0f;
    static constexpr float RESTART_AFTER_CELEBRATION = 3.0f;

    // The registries must outlive the preview; the engine must outlive it too.
    LevelPreview(engine::Engine& engine, const engine::ComponentRegistry& components,
                 const engine::TemplateRegistry& templates, std::filesystem::path contentDir, std::string sceneName);
    LevelPreview(const LevelPreview&) = delete;
    LevelPreview& operator=(const LevelPreview&) = delete;
    // Unloads the world's scenes while they hold this preview's level, whose components report
    // to it. A later preview of the same engine takes over its scene loading.
    ~LevelPreview() override;

    // Loads the level now. Throws engine::SceneError naming the file, object and field, or when
    // the scene file is missing.
    void start();

    // Off: the first outcome stays and nothing restarts (headless runs that report one result).
    void setRestarts(bool restarts) { restarts_ = restarts; }

    const std::string& sceneName() const { return sceneName_; }
    // The first outcome since the level was last (re)started; empty while it runs.
    const std::optional<LevelOutcome>& outcome() const { return outcome_; }
    // The running level's script; null before the level's first frame.
    GameManagerScript* level() const { return level_; }
    const engine::TemplateRegistry& templates() const { return templates_; }
    // How many times the level has started: 1 after the first frame, one more for each restart.
    int runs() const { return runs_; }

    void levelLoaded(GameManagerScript& level) override;
    void levelFailed(GameManagerScript& level, BaseEnemyScript& enemyScript) override;
    void levelCompleted(GameManagerScript& level) override;
    void levelBroken(GameManagerScript& level, const std::string& problem) override;
    void levelEnded(GameManagerScript& level) override;

private:
    class Source;

    // Keeps the first outcome of a run and restarts the level after `restartAfter` if it should.
    void finish(GameManagerScript& level, bool won, std::string cause, float restartAfter);

    engine::Engine& engine_;
    const engine::TemplateRegistry& templates_;
    std::string sceneName_;
    Source& source_;  // owned by the engine
    std::optional<LevelOutcome> outcome_;
    GameManagerScript* level_ = nullptr;
    bool restarts_ = true;
    int runs_ = 0;
    int scripts_ = 0;  // level scripts that this preview drives and that exist
};

// Runs the preview headless with the loop's scripted touches (`loop.script`, required) until the
// first outcome, or until the script has run out and the ball stands still, or until
// `loop.frames` frames (-1: no limit) have run without one. The level must have been started.
// How far the level's ball has come along its path, and how fast it rolls now.
float distanceOf(const GameManagerScript& level);
float speedOf(const GameManagerScript& level);

LevelOutcome runPreviewHeadless(engine::Engine& engine, LevelPreview& preview, engine::LoopOptions loop);

} // namespace content::preview
