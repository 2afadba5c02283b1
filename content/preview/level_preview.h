#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/platform/loop.h"
#include "engine/scene/world.h"

namespace engine {
class ComponentRegistry;
class Engine;
class TemplateRegistry;
} // namespace engine

namespace content::preview {

class LevelPreviewScript;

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

// Plays one level scene without the game's screens: the ball rolls while the finger is down;
// touching an obstacle explodes the ball and restarts the level a second later; reaching the goal
// celebrates and restarts after the celebration. Each load of a scene through this preview gets
// a "Level Preview" object that composes the level on its first frame.
class LevelPreview {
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
    ~LevelPreview();

    // Loads the level now. Throws engine::SceneError naming the file, object and field, or when
    // the scene file is missing.
    void start();

    // Off: the first outcome stays and nothing restarts (headless runs that report one result).
    void setRestarts(bool restarts) { restarts_ = restarts; }

    const std::string& sceneName() const { return sceneName_; }
    // The first outcome since the level was last (re)started; empty while it runs.
    const std::optional<LevelOutcome>& outcome() const { return outcome_; }
    // The running level's preview component; null before the level's first frame.
    LevelPreviewScript* level() const { return level_; }
    const engine::TemplateRegistry& templates() const { return templates_; }
    // How many times the level has started: 1 after the first frame, one more for each restart.
    int runs() const { return runs_; }

private:
    friend class LevelPreviewScript;
    class Source;

    void attach(LevelPreviewScript& level);
    void detach(const LevelPreviewScript& level);
    // Keeps the first outcome of a run; answers whether the level restarts.
    bool report(LevelPreviewScript& level, LevelOutcome outcome);

    engine::Engine& engine_;
    const engine::TemplateRegistry& templates_;
    std::string sceneName_;
    Source& source_;  // owned by the engine
    std::optional<LevelOutcome> outcome_;
    LevelPreviewScript* level_ = nullptr;
    bool restarts_ = true;
    int runs_ = 0;
    int scripts_ = 0;  // this preview's level components that exist
};

// Runs the preview headless with the loop's scripted touches (`loop.script`, required) until the
// first outcome, or until the script has run out and the ball stands still, or until
// `loop.frames` frames (-1: no limit) have run without one. The level must have been started.
LevelOutcome runPreviewHeadless(engine::Engine& engine, LevelPreview& preview, engine::LoopOptions loop);

} // namespace content::preview
